// The parse position in the current line, and where that line lives in the program area
// (so names looked up from it can be replaced by tokens there).
#pragma once

#include <cstdint>
#include <cstring>

namespace pixrun {

// Told of every write into the program text (the tokens names become), so that what was
// decoded from the bytes it touched is read again.
class ProgramTextWrites {
 public:
  virtual ~ProgramTextWrites() = default;
  virtual void Rewritten(const uint8_t* at, int count) = 0;
};

struct Cursor {
  uint8_t* line = nullptr;     // the line buffer, NUL-terminated
  int pos = 0;                 // the parse pointer
  uint8_t* program = nullptr;  // program-area bytes matching line[0]; nullptr: do not tokenise
  int program_room = 0;        // bytes from `program` on that belong to the loaded program
  // An error report cut the line: from here on the line buffer is not the program's text.
  bool cut = false;
  ProgramTextWrites* writes = nullptr;  // nullptr: nobody keeps anything decoded

  uint8_t Peek(int ahead = 0) const { return line[pos + ahead]; }
  void SkipSpaces() {
    while (line[pos] == ' ') ++pos;
  }
  bool AtEnd() const { return line[pos] == 0; }
  // Overwrites program-area bytes of the current line from line offset `at` on.
  bool CanRewrite(int at, int count) const {
    return program != nullptr && at >= 0 && at + count <= program_room;
  }
  // Writes `count` bytes over the program-area bytes from line offset `at` on (after
  // CanRewrite said yes).
  void Rewrite(int at, const uint8_t* bytes, int count) {
    std::memcpy(program + at, bytes, static_cast<size_t>(count));
    if (writes != nullptr) writes->Rewritten(program + at, count);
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
