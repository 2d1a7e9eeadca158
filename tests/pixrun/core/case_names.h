// Test names for tables of lesson lines: the line's letters and digits, so a failing case
// names itself in ctest's output instead of dumping the bytes of its parameter.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace pixrun::testing {

// "TS:f4;f1,63" as case 3 gives "TS_f4_f1_63_3": the index keeps two lines that differ only
// in punctuation apart.
inline std::string LineCaseName(std::string_view lines, size_t index) {
  constexpr size_t kMostLetters = 40;
  std::string name;
  for (char c : lines) {
    if (name.size() >= kMostLetters) break;
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 128 && std::isalnum(u)) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() != '_') name += '_';
  return name + std::to_string(index);
}

}  // namespace pixrun::testing
