// The operand stack on which expressions are evaluated, and the values it holds.
#pragma once

#include <array>
#include <cstdint>

#include "pixrun/values/variables.h"

namespace pixrun {

enum class OperandKind : uint8_t {
  Variable,  // a variable-table entry (number, array or string variable)
  Number,    // a 4-byte real somewhere: a temporary, an array element or a variable slot
  Text,      // characters and a length: a literal, conversion or work-area result
  Slice,     // characters of a string variable (a substring), assignable in place
};

struct Operand {
  OperandKind kind = OperandKind::Number;
  int variable = 0;         // Variable, and the owner of a Slice
  float* number = nullptr;  // Number
  uint8_t* text = nullptr;  // Text, Slice
  int length = 0;           // Text, Slice
};

// A text read off an operand: not NUL-terminated, `length` bytes.
struct Text {
  const uint8_t* data = nullptr;
  int length = 0;
};

inline constexpr int kOperandStackEntries = 21;

class OperandStack {
 public:
  bool Push(const Operand& operand) {
    if (size_ >= kOperandStackEntries) return false;
    entries_[size_++] = operand;
    return true;
  }
  Operand Pop() { return entries_[--size_]; }
  Operand& Top() { return entries_[size_ - 1]; }
  Operand& Bottom() { return entries_[0]; }
  Operand& At(int index) { return entries_[index]; }
  int Size() const { return size_; }
  void Clear() { size_ = 0; }

 private:
  std::array<Operand, kOperandStackEntries> entries_{};
  int size_ = 0;
};

// Everything the values of one run live in.
struct Values {
  explicit Values(int work_area_bytes = 8000, DataSegmentPlace place = {})
      : segment(place), numbers(segment), work(segment, work_area_bytes), variables(segment) {}
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;

  DataSegment segment;
  NumberSpace numbers;
  StringWorkArea work;
  VariableTable variables;
  Heap& heap = segment.heap();
  OperandStack stack;
  // Set by every error report and by failed conversions; cleared only by A.
  bool error_flag = false;

  // The per-statement workspaces: at every statement head and after each ; of C.
  void ResetStatement() {
    numbers.ResetTemporaries();
    work.Reset();
    stack.Clear();
  }
  float& Tries() { return numbers[variables[kTriesVariable].slot]; }
};

}  // namespace pixrun
