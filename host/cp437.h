// Code page 437, the PC's character set: its upper half (128..255) against Unicode, so
// scripts written in UTF-8 can type accented letters and box characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// The Unicode character of a CP437 code 128..255 (codes below 128 are ASCII).
char32_t UnicodeFromCp437(uint8_t code);
// The CP437 code of a Unicode character, or nullopt when the PC has none.
std::optional<uint8_t> Cp437FromUnicode(char32_t c);

// Decodes one UTF-8 character from the front of `text` and removes it. nullopt (and the
// bytes of the bad sequence removed) when the text does not start with valid UTF-8.
std::optional<char32_t> NextUtf8(std::string_view& text);

}  // namespace host
