/*
 * Turns the operand of a P statement into changes to the caller's ProblemOptions, in one pass from
 * left to right. One index runs through the text; the letters that take a number or a name move it
 * past their argument, so the loop goes on at the next option. Emptying the label table is left to
 * the caller, who learns of it from the return value.
 */
#include "pixrun/core/problem_options.h"

#include <algorithm>
#include <cstdint>

#include "pixrun/values/number_text.h"

namespace pixrun {

namespace {

// The number after A or T: spaces, then a literal; none reads as 0.
float ReadOptionNumber(std::string_view operand, size_t* i) {
  while (*i < operand.size() && operand[*i] == ' ') ++*i;
  Number value = 0;
  int read = ParseNumberLiteral(reinterpret_cast<const uint8_t*>(operand.data()) + *i,
                                static_cast<int>(operand.size() - *i), &value);
  *i += static_cast<size_t>(read);
  return value;
}

}  // namespace

bool ReadProblemOptions(std::string_view operand, bool keep_flags, ProblemOptions* options) {
  if (operand.empty()) return false;
  ProblemOptions& o = *options;
  // Comes after the empty check, so an empty operand leaves even the flags alone. Length, time
  // limit and record file are not reset here.
  if (!keep_flags) {
    o.escape_calls_sysx = o.extended_calls_sysx = o.goto_answers = o.errors_suppressed = false;
    o.lower_case = o.printer_echo = o.drop_spaces = o.upper_case = false;
  }
  bool clear_labels = false;
  size_t i = 0;
  while (i < operand.size()) {
    char c = operand[i++];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    switch (c) {
      case 'a': {
        float n = ReadOptionNumber(operand, &i);
        int length = ToInt16(n);
        // "a0" or a bare "a" gives 80, "a300" gives 256.
        o.answer_length = length < 1 ? kDefaultAnswerLength
                                     : (length > kMaxAnswerLength ? kMaxAnswerLength : length);
        break;
      }
      case 't': {
        float n = ReadOptionNumber(operand, &i);
        o.time_limit = n < 1.0f ? kDefaultTimeLimit : n;
        break;
      }
      case 'k': {
        while (i < operand.size() && operand[i] == ' ') ++i;
        // The name runs to the next space or control character, so letters joined to it are not
        // read as options: "k logg" names "logg", while "k log g" also sets goto_answers. Without
        // a name the old file stays.
        size_t start = i;
        while (i < operand.size() && static_cast<uint8_t>(operand[i]) > ' ') ++i;
        if (i > start) {
          o.record_file =
              std::string(operand.substr(start, std::min<size_t>(i - start, kRecordNameMax)));
        }
        break;
      }
      case 'e':
        o.escape_calls_sysx = true;
        break;
      case 'f':
        o.extended_calls_sysx = true;
        break;
      case 'g':
        o.goto_answers = true;
        break;
      case 'i':
        o.errors_suppressed = true;
        break;
      case 'l':
        o.lower_case = true;
        break;
      case 'p':
        o.printer_echo = true;
        break;
      case 's':
        o.drop_spaces = true;
        break;
      case 'u':
        o.upper_case = true;
        break;
      case 'w':
        clear_labels = true;
        break;
      default:
        break;
    }
  }
  return clear_labels;
}

}  // namespace pixrun
