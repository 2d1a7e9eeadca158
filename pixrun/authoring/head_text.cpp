/*
 * Splits the head of a line into label, statement letter and modifiers without evaluating
 * anything. CharAt gives 0 past the end of the line, which ends each scan without a length check.
 */
#include "pixrun/authoring/head_text.h"

#include "pixrun/values/cursor.h"

namespace pixrun {

LabelName ReadLabelName(std::string_view line, int column) {
  LabelName label;
  int i = column;
  while (IsAlnumAscii(CharAt(line, i))) {
    char c = char(CharAt(line, i));
    label.written.push_back(c);
    // Only the kept name is cut; written and end cover the whole label, so "*Chapter1" is kept as
    // "chapte" and reading goes on after the "1".
    if (label.name.size() < size_t(kLabelNameMax))
      label.name.push_back(char(ToLowerAscii(uint8_t(c))));
    ++i;
  }
  label.end = i;
  return label;
}

HeadText ReadHeadText(std::string_view line) {
  HeadText head;
  // This is a view, so the line's characters must outlive the returned head; unconditional() reads
  // them again.
  head.text = line;
  int column = SkipSpaces(line, 0);
  if (CharAt(line, column) == '*') {
    head.label = ReadLabelName(line, column + 1);
    column = head.label->end;
  }
  column = SkipSpaces(line, column);
  if (CharAt(line, column) == 0) {
    head.empty = true;
    head.after_modifiers = column;
    return head;
  }
  head.letter = ToLowerAscii(CharAt(line, column++));
  if (head.letter == ':') {
    head.continuation = true;
    head.after_modifiers = column;
    return head;
  }
  // "JY3(" gives letter j and tests "y3", and stops at the "(". The letters i, o, p and r are
  // passed over without a record.
  for (;; ++column) {
    uint8_t m = ToLowerAscii(CharAt(line, column));
    if (m == 'h') {
      head.flags.h = true;
    } else if (m == 'j') {
      head.flags.j = true;
    } else if (m == 's') {
      head.flags.s = true;
    } else if (m == 'x') {
      head.flags.x = true;
    } else if (m == 'y' || m == 'n' || m == 'c' || m == 'e' || IsDigitAscii(m)) {
      head.tests.push_back(char(m));
    } else if (m != 'i' && m != 'o' && m != 'p' && m != 'r') {
      break;
    }
  }
  head.after_modifiers = column;
  return head;
}

}  // namespace pixrun
