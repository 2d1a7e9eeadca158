// The parse position in the current line, and where that line lives in the program area
// (so names looked up from it can be replaced by tokens there).
#pragma once

#include <cstdint>

namespace pixrun {

struct Cursor {
  uint8_t* line = nullptr;     // the line buffer, NUL-terminated
  int pos = 0;                 // the parse pointer
  uint8_t* program = nullptr;  // program-area bytes matching line[0]; nullptr: do not tokenise
  int program_room = 0;        // bytes from `program` on that belong to the loaded program
  // An error report cut the line: from here on the line buffer is not the program's text.
  bool cut = false;

  uint8_t Peek(int ahead = 0) const { return line[pos + ahead]; }
  void SkipSpaces() {
    while (line[pos] == ' ') ++pos;
  }
  bool AtEnd() const { return line[pos] == 0; }
  // Overwrites program-area bytes of the current line from line offset `at` on.
  bool CanRewrite(int at, int count) const {
    return program != nullptr && at >= 0 && at + count <= program_room;
  }
};

inline uint8_t ToLowerAscii(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}
inline bool IsLetterAscii(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigitAscii(uint8_t c) {
  return c >= '0' && c <= '9';
}
inline bool IsAlnumAscii(uint8_t c) {
  return IsLetterAscii(c) || IsDigitAscii(c);
}

}  // namespace pixrun
