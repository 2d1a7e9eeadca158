// Code page 437 as the PC shows it: every code, the controls included, is a picture, so
// each maps to one Unicode character (0 to a space).
#pragma once

#include <cstdint>
#include <string>

namespace pixrun {

char32_t Cp437ToUnicode(uint8_t code);
// Appends the UTF-8 form of `code` to `out`.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace pixrun
