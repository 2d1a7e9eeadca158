// Grammar of expressions, lowest precedence first; binary operators are left-associative
// and spaces may stand between all tokens:
//
//   expression := level2 { ("&" | "!") level2 }            "!" not followed by "!"
//   level2     := level3 { ("=" | "<" | ">" | "<>" | "<=" | ">=") level3 }
//   level3     := level4 { ("+" | "-" | "!!") level4 }
//   level4     := unary { ("*" | "/" | "%") unary }
//   unary      := [ "-" | "^" | "~" ] primary               one prefix at most
//   primary    := "(" expression ")" | number | function | system-number
//               | variable [ "(" expression [ [","] expression ] ")" ]
//               | '"' characters '"'
//   number     := digits [ "." digits ] | "." digits
//   function   := three letters followed by " " or "(" naming a built-in function
//   variable   := "%a" | "%b" | token | letter { letter | digit } [ "$" ]   (6 at most)
//   system-number := "%l" | "%m" | "%n" | "%e" | "%x" | "%y" | "%r" | "%c"
#include "pixrun/values/expression.h"

#include <cmath>
#include <cstring>

#include "pixrun/values/functions.h"

namespace pixrun {

namespace {

// Evaluates an expression while parsing it. The level methods call each other from lowest to
// highest precedence, push operands on the shared stack, and call an Apply method that pops its
// inputs and pushes the result. For an uncut program line the outermost Evaluate also records
// these steps in execution order, and a later run at the same offset replays them without reading
// the syntax again. Operands mostly refer to variables, number cells or text bytes, and are
// converted when popped. Assign relies on this to write through the target that the statement
// pushed first.
constexpr uint8_t kVariableToken = 0xFA;
// Pads a token to the length of the name it replaces, so nothing after it on the line moves. A
// five-letter name becomes the marker, the entry byte and three fill bytes.
constexpr uint8_t kTokenFill = 0xFB;

}  // namespace

bool Expression::Push(const Operand& operand) {
  // The stack has no room check of its own; deeper nesting is refused as a bad expression.
  return values_.stack.Push(operand);
}

// The operand holds a pointer to a temporary cell in the number area, not the value itself.
// Narrowing to float here means each intermediate result is rounded, although the Apply methods
// compute in double.
bool Expression::PushNumber(double value) {
  float* slot = values_.numbers.PushTemporary(static_cast<float>(value));
  if (slot == nullptr) {
    Report("rspace");
    return false;
  }
  Operand operand;
  operand.kind = OperandKind::Number;
  operand.number = slot;
  return Push(operand);
}

// Only the pointer and length are stored, so the bytes must stay in place until the operand is
// popped. The const_cast is needed because slices share this field and are written through it;
// Assign refuses a target of kind Text.
bool Expression::PushText(const uint8_t* data, int length) {
  Operand operand;
  operand.kind = OperandKind::Text;
  operand.text = const_cast<uint8_t*>(data);
  operand.length = length;
  return Push(operand);
}

bool Expression::Evaluate() {
  // While recording, a nested call for parentheses, a subscript or a function argument must go
  // straight to Parse. Its steps then join the outer list instead of clearing it and starting
  // another.
  if (decoded_ == nullptr || recording_ || cursor_.program == nullptr || cursor_.cut) {
    return Parse();
  }
  // The key is the distance from the program base to the cursor, so two expressions on one line
  // have separate entries.
  uint32_t offset = uint32_t(cursor_.program - program_base_) + uint32_t(cursor_.pos);
  if (const DecodedExpressions::Decoded* decoded = decoded_->Find(offset)) {
    return Replay(*decoded);
  }
  recording_ = true;
  keep_recording_ = true;
  recorded_.clear();
  int start_pos = cursor_.pos;
  bool ok = Parse();
  recording_ = false;
  // A parse can succeed and still be unfit to keep, for instance when it called a function, used a
  // subscript or created a variable. Such an expression is parsed again on its next run.
  if (ok && keep_recording_) {
    // The parse looked at the character after its end, too.
    decoded_->Add(offset, recorded_, cursor_.pos, uint32_t(cursor_.pos - start_pos + 1));
  }
  return ok;
}

// Both pointers are borrowed. The base must belong to the same program text that the cursor's
// program pointer points into, or the offsets used as keys mean nothing.
void Expression::UseDecoded(DecodedExpressions* decoded, const uint8_t* program_base) {
  decoded_ = decoded;
  program_base_ = program_base;
}

// Each level skips spaces before it looks for an operator, so after success the cursor stands on
// the first non-space character behind the expression.
bool Expression::Parse() {
  cursor_.SkipSpaces();
  return Level1();
}

// Steps are noted after their operands, which gives postfix order: 2+3*4 is kept as 2, 3, 4,
// product, sum, and replays as 3*4=12, then 2+12=14. The cursor position is saved too, so that
// Replay can restore it before running the step.
void Expression::Note(StepKind kind, uint8_t op, int value, int length, float number) {
  if (!recording_) return;
  ExpressionStep step{kind, op, int16_t(cursor_.pos), value, length, number};
  recorded_.push_back(step);
}

// Dropping the recording matters even when parsing goes on. An unclosed quote is reported but
// still gives a text, and a replay would push that text without repeating the report.
void Expression::Report(const char* word) {
  keep_recording_ = false;
  host_.ReportError(word);
}

// Runs the same Push and Apply methods as the parser, so both paths share their results and
// errors. There is no step kind for functions or subscripts; the parser clears keep_recording_
// when it meets one.
bool Expression::Replay(const DecodedExpressions::Decoded& decoded) {
  const ExpressionStep* step = decoded_->Steps(decoded);
  for (uint32_t i = 0; i < decoded.step_count; ++i, ++step) {
    cursor_.pos = step->pos;
    bool ok = true;
    switch (step->kind) {
      case StepKind::Number:
        ok = PushNumber(step->number);
        break;
      case StepKind::Variable: {
        Operand operand;
        operand.kind = OperandKind::Variable;
        // The step holds the entry number, not a value, so a replay sees what the variable
        // contains now.
        operand.variable = step->value;
        ok = Push(operand);
        break;
      }
      case StepKind::SystemNumber:
        ok = PushSystemNumber(uint8_t(step->value));
        break;
      case StepKind::Text:
        // The recorded value is an offset from the start of the line. The literal's bytes are
        // taken from the line itself and are not copied into the step.
        ok = PushText(cursor_.line + step->value, step->length);
        break;
      case StepKind::Negate:
        ok = ApplyNegate(step->op);
        break;
      case StepKind::Logic:
        ok = ApplyLogic(step->op);
        break;
      case StepKind::Compare:
        ok = ApplyCompare(step->op);
        break;
      case StepKind::Sum:
        ok = ApplySum(step->op);
        break;
      case StepKind::Join:
        ok = ApplyJoin();
        break;
      case StepKind::Product:
        ok = ApplyProduct(step->op);
        break;
    }
    if (!ok) return false;
  }
  // The last step may have been noted before trailing spaces were skipped, so its position is not
  // enough. The caller must find the cursor where a real parse would leave it.
  cursor_.pos = decoded.end_pos;
  return true;
}

// The right operand was pushed last and so is popped first, as in the other binary Apply methods.
// Both sides have been evaluated by now; there is no short circuit.
bool Expression::ApplyLogic(uint8_t op) {
  double right = PopNumber();
  double left = PopNumber();
  bool result = op == '&' ? (left != 0.0 && right != 0.0) : (left != 0.0 || right != 0.0);
  return PushNumber(result ? 1.0 : 0.0);
}

bool Expression::Level1() {
  if (!Level2()) return false;
  for (;;) {
    cursor_.SkipSpaces();
    uint8_t op = cursor_.Peek();
    // Both operators share one level and group from the left: 1!0&0 is (1!0)&0, which gives 0. A
    // doubled "!" is the join operator of Level3.
    if (op != '&' && !(op == '!' && cursor_.Peek(1) != '!')) return true;
    ++cursor_.pos;
    cursor_.SkipSpaces();
    if (!Level2()) return false;
    Note(StepKind::Logic, op);
    if (!ApplyLogic(op)) return false;
  }
}

// `outcomes`: bit 0 less, bit 1 equal, bit 2 greater make the comparison true.
bool Expression::ApplyCompare(uint8_t outcomes) {
  int order = 0;
  // The left operand alone decides how to compare, so its kind is read before anything is popped.
  // 5="5" compares numbers, while "5"=5 turns the right side into text.
  Operand& left_operand = values_.stack.At(values_.stack.Size() - 2);
  if (IsNumericOperand(left_operand)) {
    double right = PopNumber();
    double left = PopNumber();
    // If either side is NaN, neither test holds and the order stays 0, which counts as equal.
    order = left < right ? -1 : (left > right ? 1 : 0);
  } else {
    Text right, left;
    if (!PopText(&right) || !PopText(&left)) return false;
    int n = left.length > right.length ? left.length : right.length;
    for (int i = 0; i < n && order == 0; ++i) {
      // The shorter text is compared as if filled with spaces, so "ab" equals "ab  ". Bytes are
      // unsigned: "ab" is less than "ab!" because a space (32) comes before "!" (33).
      uint8_t a = i < left.length ? left.data[i] : ' ';
      uint8_t b = i < right.length ? right.data[i] : ' ';
      if (a != b) order = a < b ? -1 : 1;
    }
  }
  // Turns the order into one bit of the mask. For 2<=5 the order is -1, giving bit 1; the mask for
  // "<=" is 1|2=3, and 3&1 is not zero, so the result is 1.
  int bit = order < 0 ? 1 : (order > 0 ? 4 : 2);
  return PushNumber((outcomes & bit) != 0 ? 1 : 0);
}

// Chains group from the left and compare the earlier 0 or 1: 3>2>1 becomes 1>1, which gives 0.
bool Expression::Level2() {
  if (!Level3()) return false;
  for (;;) {
    cursor_.SkipSpaces();
    uint8_t c = cursor_.Peek();
    if (c != '=' && c != '<' && c != '>') return true;
    constexpr uint8_t kLess = 1, kEqual = 2, kGreater = 4;
    uint8_t outcomes;  // which outcomes make the comparison true
    ++cursor_.pos;
    // The second character is examined without skipping spaces, so "<=" must be written together.
    // In "< =" the operator is "<" and the "=" then fails as an operand.
    uint8_t next = cursor_.Peek();
    if (c == '=') {
      outcomes = kEqual;
    } else if (c == '<' && next == '>') {
      outcomes = kLess | kGreater;
      ++cursor_.pos;
    } else if (c == '<' && next == '=') {
      outcomes = kLess | kEqual;
      ++cursor_.pos;
    } else if (c == '>' && next == '=') {
      outcomes = kGreater | kEqual;
      ++cursor_.pos;
    } else if (c == '<') {
      outcomes = kLess;
    } else {
      outcomes = kGreater;
    }
    cursor_.SkipSpaces();
    if (!Level3()) return false;
    Note(StepKind::Compare, outcomes);
    if (!ApplyCompare(outcomes)) return false;
  }
}

bool Expression::ApplyJoin() {
  Text right, left;
  if (!PopText(&right) || !PopText(&left)) return false;
  // Ten bytes more than the result must be free: joining 5 and 7 characters needs 22. The test
  // comes after both pops because converting a number operand itself takes work area.
  if (values_.work.Free() < left.length + right.length + 10) {
    Report("sspace");
    return false;
  }
  uint8_t* out = values_.work.Allocate(left.length + right.length);
  std::memmove(out, left.data, left.length);
  std::memmove(out + left.length, right.data, right.length);
  return PushText(out, left.length + right.length);
}

// Text operands are converted by PopNumber, so "3"+"4" gives 7; joining texts needs "!!".
bool Expression::ApplySum(uint8_t op) {
  double right = PopNumber();
  double left = PopNumber();
  return PushNumber(op == '+' ? left + right : left - right);
}

bool Expression::Level3() {
  if (!Level4()) return false;
  for (;;) {
    cursor_.SkipSpaces();
    uint8_t op = cursor_.Peek();
    // Tested before anything is consumed, so that a single "!" is left at the cursor for Level1.
    bool join = op == '!' && cursor_.Peek(1) == '!';
    if (op != '+' && op != '-' && !join) return true;
    cursor_.pos += join ? 2 : 1;
    cursor_.SkipSpaces();
    if (!Level4()) return false;
    if (join) {
      Note(StepKind::Join);
      if (!ApplyJoin()) return false;
    } else {
      Note(StepKind::Sum, op);
      if (!ApplySum(op)) return false;
    }
  }
}

bool Expression::ApplyProduct(uint8_t op) {
  double right = PopNumber();
  double left = PopNumber();
  double result;
  if (op == '*') {
    result = left * right;
  } else if (op == '/') {
    if (right == 0.0) values_.error_flag = true;  // the division is done all the same
    result = left / right;
  } else {
    // The remainder works on whole 16-bit values held in int, and its sign follows the dividend:
    // -7%3 gives -1. A zero divisor is replaced by 1, so the result is 0 and, unlike division,
    // error_flag is not set.
    int dividend = ToInt16(left);
    int divisor = ToInt16(right);
    if (divisor == 0) divisor = 1;
    result = dividend % divisor;
  }
  return PushNumber(result);
}

bool Expression::Level4() {
  if (!Unary()) return false;
  for (;;) {
    cursor_.SkipSpaces();
    uint8_t op = cursor_.Peek();
    if (op != '*' && op != '/' && op != '%') return true;
    ++cursor_.pos;
    cursor_.SkipSpaces();
    if (!Unary()) return false;
    Note(StepKind::Product, op);
    if (!ApplyProduct(op)) return false;
  }
}

// "-" changes the sign; the other two prefixes are a logical not, so ^5 gives 0 and ^0 gives 1.
bool Expression::ApplyNegate(uint8_t op) {
  double value = PopNumber();
  return PushNumber(op == '-' ? -value : (value == 0.0 ? 1.0 : 0.0));
}

// The prefix binds tighter than any binary operator, so -a*b is (-a)*b. Primary accepts no prefix,
// which makes "--5" fail, while 2*-3 works because Level4 asks Unary for both operands.
bool Expression::Unary() {
  uint8_t op = cursor_.Peek();
  if (op != '-' && op != '^' && op != '~') return Primary();
  ++cursor_.pos;
  cursor_.SkipSpaces();
  if (!Primary()) return false;
  Note(StepKind::Negate, op);
  return ApplyNegate(op);
}

bool Expression::PushSystemNumber(uint8_t letter) {
  bool always_zero = std::strchr("xyrc", letter) != nullptr;
  return PushNumber(always_zero ? 0.0 : host_.SystemNumber(static_cast<char>(letter)));
}

bool Expression::Primary() {
  uint8_t c = cursor_.Peek();
  if (c == '(') {
    ++cursor_.pos;
    // The inner result simply stays on the stack. The parentheses need no step of their own, since
    // the order of the recorded steps already expresses the grouping.
    if (!Evaluate()) return false;
    cursor_.SkipSpaces();
    if (cursor_.Peek() != ')') {
      Report("paren");
      return false;
    }
    ++cursor_.pos;
    return true;
  }
  if (IsDigitAscii(c) || c == '.') {
    Number value = 0.0f;
    int used = ParseNumberLiteral(cursor_.line + cursor_.pos, 1 << 16, &value);
    if (used > 0) {
      cursor_.pos += used;
      Note(StepKind::Number, 0, 0, 0, value);
      return PushNumber(value);
    }
    return false;
  }
  // Functions are tried before variables, so a variable named like one cannot be read when a space
  // or "(" follows: "abs (1)" is a call, while "abs+1" reads the variable.
  int function = FindFunction(cursor_.line + cursor_.pos);
  if (function >= 0) {
    keep_recording_ = false;  // a function may read the world, and parses its own arguments
    cursor_.pos += 3;
    return host_.CallFunction(function, *this);
  }
  if (c == '%') {
    uint8_t letter = ToLowerAscii(cursor_.Peek(1));
    // strchr also matches the terminating NUL of its list, so the test for 0 keeps a "%" at the
    // end of the line out. %a and %b are not listed and go on to LookupVariable.
    if (std::strchr("lmnexyrc", letter) != nullptr && letter != 0) {
      cursor_.pos += 2;
      // Records the letter rather than the number, so the host is asked again on a replay.
      Note(StepKind::SystemNumber, 0, letter);
      return PushSystemNumber(letter);
    }
  }
  if (c == '"') return StringLiteral();
  return LookupVariable(true, false);
}

// There is no escape for a quote inside a literal; the next quote ends it. Two quotes in a row
// give an empty text of length 0.
bool Expression::StringLiteral() {
  int start = ++cursor_.pos;
  while (cursor_.Peek() != 0 && cursor_.Peek() != '"') ++cursor_.pos;
  int length = cursor_.pos - start;
  if (cursor_.Peek() == '"') {
    ++cursor_.pos;
  } else {
    Report("quote");  // the literal still counts, up to the end of the line
  }
  Note(StepKind::Text, 0, start, length);
  return PushText(cursor_.line + start, length);
}

bool Expression::LookupVariable(bool subscripts, bool assign_target) {
  VariableTable& table = values_.variables;
  uint8_t c = cursor_.Peek();
  int entry = -1;
  if (c == '%') {
    uint8_t letter = ToLowerAscii(cursor_.Peek(1));
    if (letter == 'a') entry = kTriesVariable;
    if (letter == 'b') entry = kAnswerVariable;
    if (entry < 0) return false;
    cursor_.pos += 2;
  } else if (c == kVariableToken) {
    // The byte after the marker is the entry number plus 32, so 37 means entry 5. A number outside
    // the table is refused before the cursor moves.
    int number = cursor_.Peek(1) - 32;
    if (number < 0 || number >= table.Count()) return false;
    cursor_.pos += 2;
    while (cursor_.Peek() == kTokenFill) ++cursor_.pos;
    entry = number;
  } else if (int known_length = 0; IsLetterAscii(c) && KnownName(&entry, &known_length)) {
    cursor_.pos += known_length;  // as found the first time; nothing is written
  } else if (IsLetterAscii(c)) {
    int start = cursor_.pos;
    char name[kNameMax + 1];
    int n = 0;
    // Reading stops at kNameMax characters and leaves the rest of a longer word at the cursor. A
    // "$" needs one of those places, and letters are lowered so that case does not matter.
    while (n < kNameMax && IsAlnumAscii(cursor_.Peek())) {
      name[n++] = static_cast<char>(ToLowerAscii(cursor_.Peek()));
      ++cursor_.pos;
    }
    if (n < kNameMax && cursor_.Peek() == '$') {
      name[n++] = '$';
      ++cursor_.pos;
    }
    name[n] = '\0';
    entry = table.Find(std::string_view(name, size_t(n)));
    if (entry >= 0) {
      if (decoded_ != nullptr && cursor_.program != nullptr && !cursor_.cut) {
        decoded_->AddName(uint32_t(cursor_.program - program_base_) + uint32_t(start), entry,
                          cursor_.pos - start);
      }
      // Names are tokenised on lookup only, so a line gains from it from its second run.
      if (n >= 2 && cursor_.CanRewrite(start, n)) {
        uint8_t token[kNameMax];
        token[0] = kVariableToken;
        token[1] = static_cast<uint8_t>(entry + 32);
        for (int i = 2; i < n; ++i) token[i] = kTokenFill;
        cursor_.Rewrite(start, token, n);
      }
    } else {
      keep_recording_ = false;  // the next run finds it, and may make its name a token
      entry = table.Create(name, values_.numbers);
      if (entry == -1) {
        Report("vspace");
        return false;
      }
      if (entry == -2) {
        Report("rspace");
        return false;
      }
    }
  } else {
    return false;
  }
  // No spaces are skipped here, so the "(" must follow the name or token directly to count as a
  // subscript.
  if (subscripts && cursor_.Peek() == '(') {
    keep_recording_ = false;
    return Subscript(entry, assign_target);
  }
  Note(StepKind::Variable, 0, entry);
  // Pushes a reference without reading the value, which lets the same operand serve as a value or
  // as the target of Assign.
  Operand operand;
  operand.kind = OperandKind::Variable;
  operand.variable = entry;
  return Push(operand);
}

// A name at the cursor of a program line that was found before (and so is the same
// variable now: entries are never removed nor renamed).
bool Expression::KnownName(int* entry, int* length) const {
  if (decoded_ == nullptr || cursor_.program == nullptr || cursor_.cut) return false;
  return decoded_->FindName(uint32_t(cursor_.program - program_base_) + uint32_t(cursor_.pos),
                            entry, length);
}

bool Expression::Subscript(int entry, bool assign_target) {
  ++cursor_.pos;  // the "("
  if (!Evaluate()) {
    Report("exp");
    return false;
  }
  double first = PopNumber();
  bool has_second = false;
  double second = 1.0;
  cursor_.SkipSpaces();
  // The comma may be left out: a$(2 3) means a$(2,3). With nothing before the ")" there is no
  // second value, so a$(2,) selects one character.
  if (cursor_.Peek() == ',') {
    ++cursor_.pos;
    cursor_.SkipSpaces();
  }
  if (cursor_.Peek() != ')' && cursor_.Peek() != 0) {
    if (!Evaluate()) {
      Report("exp");
      return false;
    }
    second = PopNumber();
    has_second = true;
    cursor_.SkipSpaces();
  }
  if (cursor_.Peek() != ')') {
    Report("paren");
    return false;
  }
  ++cursor_.pos;

  // Fetched only now because the subscript expressions may themselves create variables; until here
  // the variable is known by its entry number.
  Variable& v = values_.variables[entry];
  Operand operand;
  if (v.type == VarType::String) {
    // Positions count from 1. With "hello", a$(2,3) gives start 1 and count 3, hence "ell";
    // a$(4,9) is cut to the 2 characters that exist, "lo".
    int start = ToInt16(first) - 1;
    if (start < 0) start = 0;
    if (start > v.capacity) start = v.capacity;
    int count = has_second ? ToInt16(second) : 1;
    if (count < 0) count = 0;
    uint8_t* text = v.Text();
    int length = v.TextLength();
    // Fills the gap so that the slice lies within the text. With "hello" and capacity 10, target
    // (8,2) has start 7, pads to length 9 and keeps both places; (9,5) pads to 10 and is cut to 2.
    // The NUL may land at index capacity, so the buffer needs one byte more.
    if (assign_target && length < start + count) {
      int padded = start + count < v.capacity ? start + count : v.capacity;
      for (int i = length; i < padded; ++i) text[i] = ' ';
      text[padded] = 0;
      length = padded;
      if (count > v.capacity - start) count = v.capacity - start;
    }
    if (length < start + count) count = length > start ? length - start : 0;
    operand.kind = OperandKind::Slice;
    operand.variable = entry;
    operand.text = text + start;
    operand.length = count;
    return Push(operand);
  }
  int index = ToInt16(first);
  // Array indexes run from 0 to capacity inclusive. A plain number accepts just index 0, and a
  // second subscript must be 1.
  int highest = v.type == VarType::Array ? v.capacity : 0;
  if (index < 0 || index > highest || (has_second && ToInt16(second) != 1)) {
    Report("subscript");
    return false;
  }
  operand.kind = OperandKind::Number;
  // Points at the live cell, not a copy, so Assign can store into an element through this operand.
  operand.number = v.type == VarType::Array ? &v.elements[index] : &values_.numbers[v.slot];
  return Push(operand);
}

bool Expression::IsNumericOperand(const Operand& operand) const {
  if (operand.kind == OperandKind::Number) return true;
  if (operand.kind != OperandKind::Variable) return false;
  return values_.variables[operand.variable].type != VarType::String;
}

double Expression::OperandNumber(const Operand& operand) {
  const uint8_t* text = operand.text;
  int length = operand.length;
  switch (operand.kind) {
    case OperandKind::Number:
      return *operand.number;
    case OperandKind::Variable: {
      Variable& v = values_.variables[operand.variable];
      if (v.type == VarType::Number) return values_.numbers[v.slot];
      // An array name without a subscript stands for element 0, both here and when Assign stores
      // into it.
      if (v.type == VarType::Array) return v.elements[0];
      text = v.Text();
      length = v.TextLength();
      break;
    }
    case OperandKind::Text:
    case OperandKind::Slice:
      break;
  }
  bool found_digit = false;
  double value = TextToNumber(text, length, &found_digit);
  if (!found_digit) values_.error_flag = true;
  return value;
}

// Texts are handed out in place, so the result may point into a variable that the statement is
// about to change. Numbers are formatted locally first, because their length must be known before
// work area is taken.
bool Expression::OperandText(const Operand& operand, Text* text) {
  double number = 0.0;
  switch (operand.kind) {
    case OperandKind::Text:
    case OperandKind::Slice:
      *text = {operand.text, operand.length};
      return true;
    case OperandKind::Variable: {
      Variable& v = values_.variables[operand.variable];
      if (v.type == VarType::String) {
        *text = {v.Text(), v.TextLength()};
        return true;
      }
      number = OperandNumber(operand);
      break;
    }
    case OperandKind::Number:
      number = *operand.number;
      break;
  }
  char formatted[kNumberTextMax];
  int length = NumberToText(static_cast<float>(number), formatted);
  // The language does not test this room; a text that would not fit even in the slack
  // after the area is refused, so a run of conversions cannot write past it.
  uint8_t* out = values_.work.AllocateNumberText(length);
  if (out == nullptr) {
    Report("sspace");
    return false;
  }
  std::memcpy(out, formatted, length);
  *text = {out, length};
  return true;
}

double Expression::PopNumber() {
  return OperandNumber(values_.stack.Pop());
}

bool Expression::PopText(Text* text) {
  return OperandText(values_.stack.Pop(), text);
}

bool Expression::Assign() {
  OperandStack& stack = values_.stack;
  if (stack.Size() < 2) return false;
  Operand value = stack.Pop();
  // The target is read but stays on the stack; only the value is removed.
  Operand target = stack.Bottom();
  if (target.kind == OperandKind::Number) {
    *target.number = static_cast<float>(OperandNumber(value));
    return true;
  }
  if (target.kind == OperandKind::Slice) {
    Text text;
    if (!OperandText(value, &text)) return false;
    // A slice has a fixed length: a longer text is cut and a shorter one filled, so "ab" stored
    // into 4 places becomes "ab" and two spaces. memmove is needed because the value may overlap
    // the target, as in a$(2,3)=a$(1,3).
    int n = text.length < target.length ? text.length : target.length;
    std::memmove(target.text, text.data, n);
    std::memset(target.text + n, ' ', target.length - n);
    return true;
  }
  if (target.kind != OperandKind::Variable) return false;
  Variable& v = values_.variables[target.variable];
  if (v.type == VarType::String) {
    Text text;
    if (!OperandText(value, &text)) return false;
    // Cuts the text to the capacity and ends it with a NUL, which at full length lands at index
    // capacity. The value may be part of the same string, hence memmove.
    int n = text.length < v.capacity ? text.length : v.capacity;
    std::memmove(v.Text(), text.data, n);
    v.Text()[n] = 0;
    return true;
  }
  float number = static_cast<float>(OperandNumber(value));
  if (v.type == VarType::Array) {
    v.elements[0] = number;
  } else {
    values_.numbers[v.slot] = number;
  }
  return true;
}

}  // namespace pixrun
