// The options of the P statement that govern answers, and a few global switches. They
// stay until the next P statement with a non-empty operand.
#pragma once

#include <string>
#include <string_view>

namespace pixrun {

inline constexpr int kDefaultAnswerLength = 80;
inline constexpr int kMaxAnswerLength = 256;
inline constexpr float kDefaultTimeLimit = 32767.0f;
inline constexpr int kRecordNameMax = 31;
inline constexpr const char* kDefaultRecordFile = "k.rec";

struct ProblemOptions {
  // Kept by a P statement that does not name them.
  int answer_length = kDefaultAnswerLength;      // A n
  float time_limit = kDefaultTimeLimit;          // T n
  std::string record_file = kDefaultRecordFile;  // K name
  // Cleared by every P statement with an operand, unless it has modifier S.
  bool escape_calls_sysx = false;    // E: Esc, or an answer beginning with @, calls sysx
  bool extended_calls_sysx = false;  // F: extended keys 187 to 221 call sysx
  bool goto_answers = false;         // G: an answer "goto label" jumps there
  bool errors_suppressed = false;    // I
  bool lower_case = false;           // L
  bool printer_echo = false;         // P
  bool drop_spaces = false;          // S
  bool upper_case = false;           // U
};

// Reads the option letters of a P operand (any case; other characters are ignored):
//
//   operand := { "a" number | "t" number | "k" { " " } name | "e" | "f" | "g" | "i" | "l"
//              | "p" | "s" | "u" | "w" | other }
//   name    := up to 31 characters above the space (the rest of the word is dropped)
//
// An empty operand changes nothing. Returns true when option W asks to empty the label
// table.
bool ReadProblemOptions(std::string_view operand, bool keep_flags, ProblemOptions* options);

}  // namespace pixrun
