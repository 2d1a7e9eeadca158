/*
 * Walks the statement's text with one shared cursor, which the callback's calls to Number also
 * move past their arguments. A repeat only moves that cursor back. Its arguments are therefore
 * evaluated afresh on each pass.
 */
#include "pixrun/core/sub_commands.h"

#include <algorithm>
#include <cmath>

namespace pixrun {

void SubCommandReader::Run(const std::function<bool(uint8_t letter)>& sub_command) {
  for (;;) {
    cursor_.SkipSpaces();
    uint8_t ch = cursor_.Peek();
    if (ch == 0) return;
    ++cursor_.pos;
    if (ch == ';') continue;
    if (ch == ')') {
      // With *3( the count goes 3, 2, 1, 0: two jumps back, three passes.
      if (--repeat_count_ > 0) cursor_.pos = repeat_pos_;
      continue;
    }
    if (ch == '*') {
      if (!StartRepeat()) return;
      continue;
    }
    if (!sub_command(ToLowerAscii(ch))) return;
  }
}

bool SubCommandReader::Number(int* value, bool comma_before) {
  cursor_.SkipSpaces();
  if (comma_before && cursor_.Peek() == ',') {
    ++cursor_.pos;
    cursor_.SkipSpaces();
  }
  context_.expression.values().ResetStatement();
  if (!context_.expression.Evaluate()) {
    context_.ReportError("syntax");
    return false;
  }
  double number = context_.expression.PopNumber();
  // std::clamp would let NaN through, and converting that to int is undefined.
  if (std::isnan(number)) number = 0;
  *value = int(std::clamp(std::trunc(number), -32768.0, 32767.0));
  return true;
}

bool SubCommandReader::ArgumentFollows() {
  cursor_.SkipSpaces();
  uint8_t ch = cursor_.Peek();
  // A letter here counts as the next sub-command, so an optional variable needs the comma.
  return ch == ',' || IsDigitAscii(ch) || ch == '(' || ch == '-' || ch == '.';
}

bool SubCommandReader::StartRepeat() {
  int n = 0;
  if (!Number(&n)) return false;
  cursor_.SkipSpaces();
  if (cursor_.Peek() == '(') ++cursor_.pos;
  repeat_count_ = n;
  repeat_pos_ = cursor_.pos;
  return true;
}

}  // namespace pixrun
