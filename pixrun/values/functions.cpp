// Call grammar (the function is a primary of an expression; see expression.cpp):
//
//   call := name { " " } "(" expression ")"
//         | ("dec" | "wrd") { " " } "(" expression [ "," ] expression ")"
//   name := one of the 44 three-letter names below, any case, followed by " " or "("
//
// The argument is converted to the kind the function needs and is replaced on the operand
// stack by the result. Text results are built in the string work area or are slices of
// the argument.
#include "pixrun/values/functions.h"

#include <cmath>
#include <cstring>
#include <span>

#include "pixrun/values/cursor.h"
#include "pixrun/values/expression.h"
#include "pixrun/values/random.h"
#include "pixrun/values/text_functions.h"

namespace pixrun {

namespace {

// Recognises the built-in functions by name and runs them on the operand stack of the expression
// that called them. FindFunction turns the text at the cursor into an index, and CallFunction
// creates a Call that reads the parentheses and arguments through the same Expression. The
// argument is popped in the form the function needs and one result is pushed. Anything about the
// machine, such as keys, ports or the screen, comes from the context. A failure has pushed no
// result, and a break is passed up separately.
constexpr const char* kNames[kFunctionCount] = {
    "abs", "key", "rnd", "chr", "asc", "len", "str", "flo", "int", "fix", "cap",
    "rsp", "swp", "ins", "mem", "sin", "pek", "aux", "cos", "atn", "log", "lne",
    "exp", "sqr", "sgn", "inp", "tim", "clk", "xcr", "ycr", "xpx", "ypx", "mod",
    "spc", "sfl", "vfn", "vst", "seg", "off", "fiz", "tsp", "pnt", "dec", "wrd",
};

// Must stay in the order of kNames, because the index found there is used directly as one of these
// values: "chr" is at position 3 and kChr is 3. A new function needs an entry at the same place in
// both.
enum Function {
  kAbs,
  kKey,
  kRnd,
  kChr,
  kAsc,
  kLen,
  kStr,
  kFlo,
  kInt,
  kFix,
  kCap,
  kRsp,
  kSwp,
  kIns,
  kMem,
  kSin,
  kPek,
  kAux,
  kCos,
  kAtn,
  kLog,
  kLne,
  kExp,
  kSqr,
  kSgn,
  kInp,
  kTim,
  kClk,
  kXcr,
  kYcr,
  kXpx,
  kYpx,
  kMod,
  kSpc,
  kSfl,
  kVfn,
  kVst,
  kSeg,
  kOff,
  kFiz,
  kTsp,
  kPnt,
  kDec,
  kWrd,
};

constexpr int kCtrlCKey = 3;
constexpr double kRadiansPerDegree = 0.0174533;
constexpr double kDegreesPerRadian = 57.29578;
// Turns a natural logarithm into a decimal one: for 1000, 6.907755 * 0.4342944819 is 3.
constexpr double kLog10OfE = 0.4342944819;
constexpr double kTicksPerSecond = 18.2;
constexpr uint16_t kSerialData = 0x3F8;
constexpr uint16_t kSerialLineStatus = 0x3FD;
// Results the work area must have room for beyond their own length (as for "!!").
constexpr int kWorkAreaMargin = 10;

// Out-of-range values are clamped and NaN becomes 0 before the cast, since casting them would be
// undefined. The fraction is dropped towards zero: 3.9 gives 3 and -3.9 gives -3.
int32_t ToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(std::trunc(x));
}

std::span<const uint8_t> Span(const Text& text) {
  return {text.data, static_cast<size_t>(text.length)};
}

// Serves one function call and holds only references. A function inside an argument gets its own
// Call through the host, so nested calls share nothing but the expression, its values and the
// context.
class Call {
 public:
  Call(Expression& expression, FunctionContext& context)
      : e_(expression), values_(expression.values()), context_(context) {}

  CallResult Run(int index);

 private:
  bool Open();
  bool Argument();
  bool SecondArgument();
  bool Close();
  CallResult Number(double value) { return e_.PushNumber(value) ? CallResult::Done : Failed(); }
  CallResult Chars(const uint8_t* data, int length) {
    return e_.PushText(data, length) ? CallResult::Done : Failed();
  }
  CallResult Failed() { return CallResult::Failed; }
  // Room for a result the table tests ("sspace"), or nullptr after reporting it.
  uint8_t* TestedRoom(int length);
  // Room for a short result the language does not test (one character, a number's text).
  uint8_t* UntestedRoom(int length);
  CallResult NumberFunction(int index, double x);
  CallResult TextFunction(int index, const Text& s);
  CallResult Key(double x);
  CallResult Clock(double x);
  CallResult Decimals();
  CallResult Word();

  Expression& e_;
  Values& values_;
  FunctionContext& context_;
};

// FindFunction accepts a space after the name, so the "(" may still be some spaces away, as in
// "abs  (5)".
bool Call::Open() {
  e_.cursor().SkipSpaces();
  if (e_.cursor().Peek() != '(') {
    e_.host().ReportError("paren");
    return false;
  }
  ++e_.cursor().pos;
  return true;
}

// On success the value is left unconverted on the stack; the caller chooses PopNumber or PopText
// after the ")" has been checked.
bool Call::Argument() {
  if (e_.Evaluate()) return true;
  e_.host().ReportError("exp");
  return false;
}

bool Call::SecondArgument() {
  Cursor& cursor = e_.cursor();
  cursor.SkipSpaces();
  // The comma is optional here too, so "dec(x 2)" is read like "dec(x,2)".
  if (cursor.Peek() == ',') ++cursor.pos;
  return Argument();
}

bool Call::Close() {
  e_.cursor().SkipSpaces();
  if (e_.cursor().Peek() != ')') {
    e_.host().ReportError("paren");
    return false;
  }
  ++e_.cursor().pos;
  return true;
}

// The length is an upper limit where a function may shorten its text. With the margin, a result of
// 20 characters needs 30 bytes free.
uint8_t* Call::TestedRoom(int length) {
  if (values_.work.Free() < length + kWorkAreaMargin) {
    e_.host().ReportError("sspace");
    return nullptr;
  }
  return values_.work.Allocate(length);
}

uint8_t* Call::UntestedRoom(int length) {
  uint8_t* out = values_.work.AllocateNumberText(length);
  if (out == nullptr) e_.host().ReportError("sspace");
  return out;
}

// Decides which pop Run uses, and so which of the two switches handles the function. A new text
// function missing from this list would reach NumberFunction and fail in its default case.
bool TakesText(int index) {
  switch (index) {
    case kAsc:
    case kLen:
    case kCap:
    case kRsp:
    case kSwp:
    case kIns:
    case kSfl:
    case kSeg:
    case kOff:
    case kFiz:
    case kTsp:
      return true;
    default:
      return false;
  }
}

CallResult Call::Run(int index) {
  if (!Open()) return Failed();
  // The two functions with a second argument branch off first, because the common path expects ")"
  // right after the first one.
  if (index == kDec) return Decimals();
  if (index == kWrd) return Word();
  if (!Argument() || !Close()) return Failed();

  if (index == kStr) {  // a number or a text, as text
    Text s;
    if (!e_.PopText(&s)) return Failed();
    return Chars(s.data, s.length);
  }
  if (TakesText(index)) {
    Text s;
    if (!e_.PopText(&s)) return Failed();
    return TextFunction(index, s);
  }
  return NumberFunction(index, e_.PopNumber());
}

CallResult Call::NumberFunction(int index, double x) {
  FunctionMachine& machine = context_.machine;
  switch (index) {
    case kAbs:
      return Number(std::fabs(x));
    case kKey:
      return Key(x);
    case kRnd:
      return Number(NextRandom(context_.random_seed, x));
    case kChr: {
      uint8_t* out = UntestedRoom(1);
      if (out == nullptr) return Failed();
      // Keeps the low 8 bits, so 321 gives character 65, "A".
      out[0] = static_cast<uint8_t>(ToInt16(x));
      return Chars(out, 1);
    }
    // These give back their argument, changed only by its conversion to a number.
    case kFlo:
    case kVfn:
    case kVst:
    case kPnt:
      return Number(x);
    case kInt:
    case kFix:
      return Number(ToInt16(x));
    case kMem:
      // The argument is parsed and converted but has no influence on the result, as with several
      // of the machine readings below.
      return Number(values_.heap.Free());
    case kSin:
      return Number(std::sin(x * kRadiansPerDegree));
    case kCos:
      return Number(std::cos(x * kRadiansPerDegree));
    case kAtn:
      return Number(std::atan(x) * kDegreesPerRadian);
    case kLog:
      return Number(std::log(x) * kLog10OfE);
    case kLne:
      return Number(std::log(x));
    case kExp:
      return Number(std::exp(x));
    case kSqr:
      return Number(std::sqrt(x));
    case kSgn:
      return Number(x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0));
    case kPek:
      // Two words select the byte: the first comes from Tries(), which a program must set
      // beforehand, and the second from the argument.
      return Number(machine.PeekMemory(ToLowWord(values_.Tries()), ToLowWord(x)));
    case kAux: {
      uint8_t byte = 0;
      // Bit 0 of the line status tells that a received byte is waiting. The data port is read only
      // then; otherwise the result is one character with code 0.
      if (machine.InPort(kSerialLineStatus) & 1) byte = machine.InPort(kSerialData);
      uint8_t* out = UntestedRoom(1);
      if (out == nullptr) return Failed();
      out[0] = byte;
      return Chars(out, 1);
    }
    case kInp:
      return Number(machine.InPort(ToLowWord(x)));
    case kTim:
      return Number(context_.answer_timer);
    case kClk:
      return Clock(x);
    case kXcr:
      return Number(machine.CursorColumn());
    case kYcr:
      return Number(machine.CursorRow());
    case kXpx:
      return Number(machine.PenX());
    case kYpx:
      return Number(machine.PenY());
    case kMod:
      return Number(machine.VideoMode());
    case kSpc: {
      int n = ToInt16(x);
      // A negative count gives an empty text; passed on to memset it would become a huge size.
      if (n < 0) n = 0;
      uint8_t* out = TestedRoom(n);
      if (out == nullptr) return Failed();
      std::memset(out, ' ', n);
      return Chars(out, n);
    }
    default:
      return Failed();
  }
}

CallResult Call::TextFunction(int index, const Text& s) {
  std::span<const uint8_t> text = Span(s);
  // swp and ins read the answer buffer (%b) up to its first NUL.
  std::span<const uint8_t> answer(values_.variables.AnswerBuffer(), kAnswerCapacity + 1);
  switch (index) {
    case kAsc:
      // An empty text has no first byte to read, so its code is given as 0.
      return Number(s.length > 0 ? s.data[0] : 0);
    case kLen:
      return Number(s.length);
    case kCap: {
      uint8_t* out = TestedRoom(s.length);
      if (out == nullptr) return Failed();
      // The return value of the helper, not the room reserved, sets the length of the result.
      return Chars(out, Capitalise(text, out));
    }
    case kRsp: {
      uint8_t* out = TestedRoom(s.length);
      if (out == nullptr) return Failed();
      return Chars(out, RemoveSpaces(text, out));
    }
    case kTsp: {
      // Trims before asking for room, so trailing characters that are dropped do not count towards
      // "sspace".
      int n = TrimmedLength(text);
      uint8_t* out = TestedRoom(n);
      if (out == nullptr) return Failed();
      std::memmove(out, s.data, n);
      return Chars(out, n);
    }
    case kSwp: {
      int n = AnswerLength(answer);
      uint8_t* out = TestedRoom(n);
      if (out == nullptr) return Failed();
      // With fewer than two characters there is no pair: the answer comes back unchanged.
      if (s.length < 2) {
        std::memmove(out, answer.data(), n);
        return Chars(out, n);
      }
      return Chars(out, SwapCharacters(answer, s.data[0], s.data[1], out));
    }
    case kIns:
      // The argument supplies the character to look for; the text searched is the answer buffer.
      return Number(s.length > 0 ? FindCharacter(answer, s.data[0]) : 0);
    case kSfl: {
      uint8_t* out = TestedRoom(s.length);
      if (out == nullptr) return Failed();
      // Shuffle works in place and the argument may be a variable's own bytes, so it must get a
      // copy or the variable would change.
      std::memmove(out, s.data, s.length);
      Shuffle({out, static_cast<size_t>(s.length)}, context_.random_seed);
      return Chars(out, s.length);
    }
    case kSeg:
      return Number(values_.segment.segment());
    case kOff:
      // Every text a statement makes lies in the data segment (variables, the line
      // buffer's literals, the work area); an empty one may point nowhere: offset 0.
      return Number(values_.segment.OffsetOf(s.data).value_or(0));
    case kFiz:
      return Number(
          context_.machine.FileSize(std::string(reinterpret_cast<const char*>(s.data), s.length)));
    default:
      return Failed();
  }
}

// Does not wait: without a key the result is 0. Ctrl-C is taken and ends the call as Break, before
// anything is pushed. Any other key is put back when the argument is not 0, so the program can
// look at it and still read it later.
CallResult Call::Key(double x) {
  std::optional<int> key = context_.machine.TakeWaitingKey();
  if (!key) return Number(0);
  if (*key == kCtrlCKey) return CallResult::Break;
  if (x != 0.0) context_.machine.PutBackKey();
  return Number(*key);
}

CallResult Call::Clock(double x) {
  // The selector is cut to a whole number, so 1.9 still asks for the year.
  switch (ToInt32(x)) {
    case 0:
      // Converts timer ticks to seconds: 182 ticks give 10.
      return Number(context_.machine.TickCount() / kTicksPerSecond);
    case 1:
      return Number(context_.machine.Today().year);
    case 2:
      return Number(context_.machine.Today().month);
    case 3:
      return Number(context_.machine.Today().day);
    default:
      return Number(0);  // no other clock reading exists
  }
}

CallResult Call::Decimals() {
  if (!Argument() || !SecondArgument() || !Close()) return Failed();
  // The second argument lies on top and is popped first. The mask keeps the count within 0 to 15:
  // 18 becomes 2 and -1 becomes 15.
  int decimals = ToInt16(e_.PopNumber()) & 15;
  double x = e_.PopNumber();
  char formatted[kDecimalTextMax];
  int length = FormatDecimals(x, decimals, formatted);
  uint8_t* out = UntestedRoom(length);
  if (out == nullptr) return Failed();
  std::memcpy(out, formatted, length);
  return Chars(out, length);
}

CallResult Call::Word() {
  if (!Argument() || !SecondArgument() || !Close()) return Failed();
  int number = ToInt16(e_.PopNumber());
  Text s;
  if (!e_.PopText(&s)) return Failed();
  WordSlice word = WordOf(Span(s), number);
  // The result is a slice of the argument and takes no work area of its own, so it is valid only
  // as long as those bytes stay unchanged.
  return Chars(s.data + word.start, word.length);
}

}  // namespace

int FindFunction(const uint8_t* text) {
  // Stopping at the first character that is not a letter also stops at the NUL ending a line, so
  // the fourth byte is read only when three letters precede it.
  for (int i = 0; i < 3; ++i) {
    if (!IsLetterAscii(text[i])) return -1;
  }
  // Without this test longer names would match: "length" starts like "len" but is a variable.
  if (text[3] != ' ' && text[3] != '(') return -1;
  for (int f = 0; f < kFunctionCount; ++f) {
    const char* name = kNames[f];
    if (ToLowerAscii(text[0]) == name[0] && ToLowerAscii(text[1]) == name[1] &&
        ToLowerAscii(text[2]) == name[2]) {
      return f;
    }
  }
  return -1;
}

// The index is not checked, so it must be one that FindFunction returned as found.
const char* FunctionName(int index) {
  return kNames[index];
}

CallResult CallFunction(int index, Expression& expression, FunctionContext& context) {
  // Rejects the -1 of a failed search as well as indexes past the table, before a Call is made or
  // the cursor moves.
  if (index < 0 || index >= kFunctionCount) return CallResult::Failed;
  return Call(expression, context).Run(index);
}

}  // namespace pixrun
