// The head of a line read from its text as the statement head reads it (statement_head.cpp):
//
//   line      := { " " } [ "*" label ] { " " } [ letter modifiers [ condition ] ":" operand ]
//              | ":" text
//   modifiers := { "y" | "n" | "c" | "e" | digit | "h" | "j" | "s" | "x" | "i" | "o" | "p" | "r" }
//
// without running anything: the checker and the trace look at lines with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pixrun/core/run_state.h"

namespace pixrun {

// A label name as the interpreter keeps it: letters and digits, the first 6 lower-cased.
struct LabelName {
  std::string name;     // as kept
  std::string written;  // as written
  int end = 0;          // column after it
};

LabelName ReadLabelName(std::string_view line, int column);

inline uint8_t CharAt(std::string_view line, int column) {
  return column >= 0 && column < int(line.size()) ? uint8_t(line[size_t(column)]) : 0;
}
inline int SkipSpaces(std::string_view line, int column) {
  while (CharAt(line, column) == ' ') ++column;
  return column;
}

struct HeadText {
  std::optional<LabelName> label;
  bool empty = false;         // no statement (a label alone, or nothing)
  bool continuation = false;  // ":text" goes on with the T statement before it
  uint8_t letter = 0;         // lower case
  Modifiers flags;            // H J S X
  std::string tests;          // Y N C E and digits (lower case), in order
  int after_modifiers = 0;    // column of what follows them: "(", ":" or a mistake
  bool unconditional() const { return tests.empty() && CharAt(text, after_modifiers) != '('; }
  std::string_view text;
};

HeadText ReadHeadText(std::string_view line);

}  // namespace pixrun
