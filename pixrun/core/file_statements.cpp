#include "pixrun/core/file_statements.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace pixrun {
namespace {

constexpr uint8_t kPastTheEnd = 255;
// DOS positions a file by a 32-bit byte offset.
constexpr double kLastFilePosition = 4294967295.0;
// A DOS memory block has at most FFFFh paragraphs.
constexpr double kLargestFarBuffer = 65534.0 * 16.0;

// The line must end with a NUL, which sets the length here. The view points into the line buffer,
// so Open copies it into a string before trimming.
std::string_view RestOfLine(Cursor& c) {
  std::string_view rest(reinterpret_cast<const char*>(c.line + c.pos));
  c.pos += static_cast<int>(rest.size());
  return rest;
}

}  // namespace

// Both handlers capture this object, so it must outlive any use of the table.
void FileStatements::AddTo(StatementTable& table) {
  table.AddVariant('f', 'x', [this](StatementContext& context) { Open(context); });
  table.Add('f', [this](StatementContext& context) { Transfer(context); });
}

// FX and FXH.
void FileStatements::Open(StatementContext& context) {
  if (context.modifiers().h) {
    CreateFarBuffer(context);
    return;
  }
  // The old file is closed before the name is looked at, so it stays closed when the name is empty
  // or the open fails.
  data_file_.reset();
  std::string name(RestOfLine(context.cursor));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  data_file_ = context.devices.files.OpenDataFile(name);
  if (!data_file_) context.ReportError("open");
}

void FileStatements::CreateFarBuffer(StatementContext& context) {
  // A repeated FXH returns before its operand is evaluated. The flag is set only after a
  // successful allocation, so a failed FXH can be tried again.
  if (far_buffer_exists_) return;
  if (!context.expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  double size = std::trunc(context.expression.PopNumber());
  // Written as a negated range so that NaN is refused too.
  if (!(size >= 0 && size <= kLargestFarBuffer)) {
    context.ReportError("xspace");
    return;
  }
  // One paragraph more than the whole ones covers any remainder: 100 bytes take 7 paragraphs (112
  // bytes), and the largest size gives exactly 65535.
  uint32_t paragraphs = static_cast<uint32_t>(size) / 16 + 1;
  std::optional<uint16_t> segment = context.devices.ports.AllocateParagraphs(paragraphs);
  if (!segment) {
    context.ReportError("xspace");
    return;
  }
  far_buffer_exists_ = true;
  far_segment_ = *segment;
  far_size_ = static_cast<float>(size);
}

// F, FI, FO and FIH, FOH: position, then the transfer the direction asks for.
void FileStatements::Transfer(StatementContext& context) {
  const bool far = context.modifiers().h;
  Cursor& c = context.cursor;
  Expression& expression = context.expression;
  // Without an open file nothing can be read or written: say so, rather than let the
  // statement quietly transfer nothing.
  if (!far && !data_file_) {
    context.ReportError("file");
    return;
  }
  if (!expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  double position = std::trunc(expression.PopNumber());
  if (!far) {
    if (!(position >= 0 && position <= kLastFilePosition)) {
      context.ReportError("subscript");
      return;
    }
    data_file_->Seek(static_cast<uint32_t>(position));
  }
  // A position far outside any buffer stays outside it, without overflowing.
  int64_t far_position = static_cast<int64_t>(std::clamp(position, -1e12, 1e12));
  c.SkipSpaces();
  if (c.Peek() == ',') ++c.pos;
  c.SkipSpaces();

  // With neither direction set, F only positions the file and FH does nothing more.
  if (context.run.direction == 'o') {
    if (far) {
      WriteFarBuffer(context, far_position);
      return;
    }
    if (!expression.Evaluate()) {
      context.ReportError("syntax");
      return;
    }
    Text text;
    if (!expression.PopText(&text)) return;  // "sspace" is reported
    data_file_->Write({text.data, static_cast<size_t>(text.length)});
  } else if (context.run.direction == 'i') {
    Variable* target = StringTarget(context);
    if (target == nullptr) return;
    uint8_t* bytes = target->Text();
    int capacity = target->capacity;
    if (far) {
      ReadFarBuffer(context, far_position, bytes, capacity);
    } else {
      size_t read = data_file_->Read({bytes, static_cast<size_t>(capacity)});
      // With a capacity of 10 and 4 bytes left in the file, bytes 4 to 9 become 255.
      std::fill(bytes + read, bytes + capacity, kPastTheEnd);
    }
    // The NUL goes just after the capacity, so the variable's storage must have capacity + 1
    // bytes.
    bytes[capacity] = 0;
  }
}

Variable* FileStatements::StringTarget(StatementContext& context) {
  context.values.ResetStatement();
  if (!context.expression.LookupVariable(false, false) ||
      context.values.stack.Top().kind != OperandKind::Variable) {
    context.ReportError("var");
    return nullptr;
  }
  Variable& variable = context.values.variables[context.values.stack.Top().variable];
  if (variable.type != VarType::String) {
    context.ReportError("var");
    return nullptr;
  }
  return &variable;
}

void FileStatements::WriteFarBuffer(StatementContext& context, int64_t position) {
  Expression& expression = context.expression;
  Values& values = context.values;
  Cursor& c = context.cursor;
  if (!expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  // A plain string variable gives all its characters up to its capacity (raw data such
  // as sprite tables holds NUL bytes).
  std::vector<uint8_t> bytes;
  const Operand& top = values.stack.Top();
  if (top.kind == OperandKind::Variable && values.variables[top.variable].type == VarType::String) {
    Variable& variable = values.variables[top.variable];
    bytes.assign(variable.Text(), variable.Text() + variable.capacity);
    values.stack.Pop();
  } else {
    Text text;
    if (!expression.PopText(&text)) return;  // "sspace" is reported
    bytes.assign(text.data, text.data + text.length);
  }
  // The default length; the value is already copied, so evaluating a length expression cannot
  // disturb it.
  int64_t length = static_cast<int64_t>(bytes.size());
  c.SkipSpaces();
  if (c.Peek() == ',') {
    ++c.pos;
    if (!expression.Evaluate()) {
      context.ReportError("syntax");
      return;
    }
    // A negative length counts as 0.
    length = std::max<int64_t>(0, ToInt16(expression.PopNumber()));
  }
  // With size 100 and position 90, length 9 passes and 10 is refused. Without a buffer the size is
  // 0, so every write fails here, before any byte is poked.
  if (position < 0 || !(static_cast<double>(position + length) < far_size_)) {
    context.ReportError("subscript");
    return;
  }
  // A length beyond the value writes NUL bytes after it, as the end of a string holds.
  bytes.resize(static_cast<size_t>(length), 0);
  Ports& ports = context.devices.ports;
  for (int64_t i = 0; i < length; ++i) {
    int64_t at = position + i;
    // Position 35 becomes segment + 2, offset 3.
    ports.PokeMemory(static_cast<uint16_t>(far_segment_ + (at >> 4)),
                     static_cast<uint16_t>(at & 15), bytes[static_cast<size_t>(i)]);
  }
}

void FileStatements::ReadFarBuffer(StatementContext& context, int64_t position, uint8_t* bytes,
                                   int count) {
  Ports& ports = context.devices.ports;
  for (int i = 0; i < count; ++i) {
    int64_t at = position + i;
    // Each byte is checked alone and nothing is reported: with size 100, a read at 98 gets two
    // real bytes, then 255s.
    bool inside = far_buffer_exists_ && at >= 0 && static_cast<double>(at) < far_size_;
    bytes[i] = inside ? ports.PeekMemory(static_cast<uint16_t>(far_segment_ + (at >> 4)),
                                         static_cast<uint16_t>(at & 15))
                      : kPastTheEnd;
  }
}

}  // namespace pixrun
