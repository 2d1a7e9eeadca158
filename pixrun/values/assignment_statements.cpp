// C statement:  assignment { ";" assignment }
//               assignment := target "=" expression
//               target     := variable [ "(" expression [ [","] expression ] ")" ]
// D statement:  declaration { [","] declaration }
//               declaration := variable "(" expression ")"
#include "pixrun/values/assignment_statements.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pixrun {

// The target is looked up before its value is worked out, and both wait in the expression's state
// for Assign. The loop goes on only after a semicolon, so one at the end of the line calls for
// another target; a different character ends the statement and is left unread.
void RunCompute(Expression& expression) {
  Cursor& cursor = expression.cursor();
  Values& values = expression.values();
  for (;;) {
    cursor.SkipSpaces();
    if (!expression.LookupVariable(true, true)) {
      expression.host().ReportError("var");
      return;
    }
    cursor.SkipSpaces();
    if (cursor.Peek() != '=') {
      expression.host().ReportError("syntax");
      return;
    }
    ++cursor.pos;
    if (!expression.Evaluate()) {
      expression.host().ReportError("syntax");
      return;
    }
    if (!expression.Assign()) return;
    cursor.SkipSpaces();
    if (cursor.Peek() != ';') return;
    ++cursor.pos;
    values.ResetStatement();
  }
}

namespace {

// Gives a dimensioned variable's storage back and makes it a number again.
void Undimension(Values& values, Variable& v) {
  if (v.type == VarType::Number) return;
  // Release needs the offset and the full byte count, so it comes before the fields are cleared.
  values.heap.Release(v.block_offset, v.heap_bytes);
  v.heap_bytes = 0;
  v.elements = nullptr;
  v.text = nullptr;
  v.block_offset = 0;
  v.capacity = 0;
  v.type = VarType::Number;
}

// One name(size); false when the statement stops.
bool Dimension(Expression& expression, bool paragraph_aligned) {
  Cursor& cursor = expression.cursor();
  Values& values = expression.values();
  ExpressionHost& host = expression.host();
  if (!expression.LookupVariable(false, false)) {
    host.ReportError("var?");
    return false;
  }
  int entry = values.stack.Pop().variable;
  if (entry == kAnswerVariable || entry == kTriesVariable) {
    // The system variables keep their storage.
    host.ReportError("var?");
    return false;
  }
  Variable& v = values.variables[entry];
  // The old block goes back before the size is read, so its bytes count as room for the new one.
  // If a later check fails, the variable is left a plain number.
  Undimension(values, v);
  cursor.SkipSpaces();
  if (cursor.Peek() != '(') {
    host.ReportError("paren");
    return false;
  }
  ++cursor.pos;
  if (!expression.Evaluate()) {
    host.ReportError("syntax");
    return false;
  }
  int size = ToInt16(expression.PopNumber());
  cursor.SkipSpaces();
  if (cursor.Peek() != ')') {
    host.ReportError("paren");
    return false;
  }
  ++cursor.pos;
  // Free adds up separate ranges, so a size that passes here can still find no single range large
  // enough, and the result of Allocate is tested too.
  int room = values.heap.Free() - kHeapReserveBytes;
  if (size < 0 || size > room) {
    host.ReportError("xspace");
    return false;
  }
  bool is_string = v.name[0] != 0 && [&] {
    for (char c : v.name) {
      if (c == 0) break;
      if (c == '$') return true;
    }
    return false;
  }();
  if (is_string) {
    // The 16 extra bytes cover the step to a boundary, at most 15: a block at 4,660 starts its
    // characters at 4,672.
    int bytes = size + (paragraph_aligned ? 18 : 2);
    std::optional<uint16_t> block = values.heap.Allocate(bytes, 1);
    if (!block) {
      host.ReportError("xspace");
      return false;
    }
    // With X the characters start at the block's first paragraph boundary: the segment
    // starts at one, so the offset is a multiple of 16 too.
    uint16_t start = paragraph_aligned ? uint16_t((*block + 15) & ~15) : *block;
    // The block's own start, not the aligned one, because Release must get back the range that
    // Allocate gave.
    v.block_offset = *block;
    v.text = values.segment.At(start);
    std::fill_n(values.segment.At(*block), bytes, uint8_t{0});
    v.capacity = size;
    v.heap_bytes = bytes;
    v.type = VarType::String;
    return true;
  }
  if (size * 4 > room) {
    host.ReportError("xspace");
    return false;
  }
  // Size 10 takes 48 bytes, of which elements 0 to 10 are set to zero. Size 0 still gets 8 bytes.
  int bytes = size * 4 + 8;
  std::optional<uint16_t> block = values.heap.Allocate(bytes, alignof(float));
  if (!block) {
    host.ReportError("xspace");
    return false;
  }
  v.block_offset = *block;
  v.elements = reinterpret_cast<float*>(values.segment.At(*block));
  std::fill_n(v.elements, size + 1, 0.0f);
  v.capacity = size;
  v.heap_bytes = bytes;
  v.type = VarType::Array;
  return true;
}

}  // namespace

// Only the first declaration must be there: after it, the end of the line ends the statement, even
// behind a comma. Other text is read as a further declaration.
void RunDimension(Expression& expression, bool paragraph_aligned) {
  Cursor& cursor = expression.cursor();
  Values& values = expression.values();
  for (bool first = true;; first = false) {
    cursor.SkipSpaces();
    if (!first && cursor.Peek() == ',') {
      ++cursor.pos;
      cursor.SkipSpaces();
    }
    if (!first && cursor.AtEnd()) return;
    if (!Dimension(expression, paragraph_aligned)) return;
    values.stack.Clear();
  }
}

}  // namespace pixrun
