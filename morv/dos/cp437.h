// morv keeps its texts in code-page-437 bytes (box characters 196, 218 and so on);
// the console of this platform takes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace morv {

// Each byte as the Unicode character code page 437 shows for it, in UTF-8. Bytes below
// 128 stay as they are.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace morv
