// Storage of the lesson language's values: the number space of 4-byte reals, the string
// work area and the variable table with its system variables, all in the data segment
// (where D's heap is too).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pixrun/values/data_segment.h"
#include "pixrun/values/number_text.h"

namespace pixrun {

inline constexpr int kNumberSlots = 300;
inline constexpr int kTemporaryGapSlots = 10;  // 40 bytes left free above the variables
inline constexpr int kVariableEntries = 219;
inline constexpr int kNameMax = 6;
inline constexpr int kAnswerCapacity = 256;
inline constexpr int kHeapReserveBytes = 800;
inline constexpr int kWorkAreaMaxBytes = 8000;
inline constexpr int kWorkAreaSlackBytes = 16;

// The fixed parts of the data segment do not overlap.
static_assert(data_layout::kNumberSpace + kNumberSlots * 4 <= data_layout::kAnswerBuffer);
static_assert(data_layout::kAnswerBuffer + kAnswerCapacity + 2 <= data_layout::kLineBuffer);
static_assert(data_layout::kLineBuffer + data_layout::kLineBufferBytes <= data_layout::kWorkArea);
static_assert(data_layout::kWorkArea + kWorkAreaMaxBytes + kWorkAreaSlackBytes <=
              data_layout::kHeap);

// Entry numbers of the two system variables kept in the table.
inline constexpr int kAnswerVariable = 0;  // %b
inline constexpr int kTriesVariable = 1;   // %a

// The 300 slots: slot 0 is %a, simple variables take slots upward from 1, and the
// temporaries of the current statement are pushed from 10 slots above the last one. The
// gap is what variables created during a statement take, so the temporaries it has
// pushed already stay where they are.
class NumberSpace {
 public:
  explicit NumberSpace(DataSegment& segment)
      : slots_(reinterpret_cast<float*>(segment.At(data_layout::kNumberSpace))) {
    Clear();
  }
  float& operator[](int slot) { return slots_[slot]; }
  float operator[](int slot) const { return slots_[slot]; }
  // The slot a new variable gets, or -1 when it would come within 40 bytes of the end.
  // Once a statement has used up the gap, a new variable goes above its temporaries.
  int AllocateVariable();
  // A new temporary, or nullptr when the space is full ("rspace").
  float* PushTemporary(float value);
  void ResetTemporaries() {
    temporary_base_ = next_temporary_ = next_variable_ + kTemporaryGapSlots;
  }
  void Clear();

 private:
  float* slots_;  // kNumberSlots of them, in the data segment
  int next_variable_ = 1;
  int temporary_base_ = 1 + kTemporaryGapSlots;  // where this statement's temporaries start
  int next_temporary_ = 1 + kTemporaryGapSlots;
};

// Where the string results of one statement are built. Reset at every statement.
class StringWorkArea {
 public:
  // `size_bytes` up to kWorkAreaMaxBytes (more is cut to it).
  StringWorkArea(DataSegment& segment, int size_bytes);
  int Size() const { return size_; }
  int Free() const { return size_ - used_; }
  // Room for `length` bytes, or nullptr when it does not fit.
  uint8_t* Allocate(int length);
  // Room for a number's text and its NUL. The language does not test this room, which is
  // what the 16 bytes of slack beyond the size are for; past the slack it is refused
  // (nullptr) rather than written beyond the area.
  uint8_t* AllocateNumberText(int length);
  void Reset() { used_ = 0; }

 private:
  uint8_t* bytes_;  // in the data segment
  int size_;
  int used_ = 0;  // may pass the size by a number text in the slack
};

enum class VarType : uint8_t { Number = 1, Array = 2, String = 3 };

struct Variable {
  std::array<char, kNameMax + 1> name{};  // lower case, NUL-terminated
  VarType type = VarType::Number;
  int slot = 0;               // number-space slot (kept while the variable is dimensioned)
  float* elements = nullptr;  // Array: elements 0 to capacity, in the data segment
  uint8_t* text = nullptr;    // String: the characters, in the data segment
  uint16_t block_offset = 0;  // Array, String: the heap block D took (for freeing)
  int capacity = 0;           // String: maximum length; Array: highest index
  int heap_bytes = 0;         // bytes taken from the heap by D

  uint8_t* Text() { return text; }
  // Length of the NUL-terminated text, at most the capacity.
  int TextLength() const;
};

class VariableTable {
 public:
  explicit VariableTable(DataSegment& segment);

  int Count() const { return static_cast<int>(entries_.size()); }
  Variable& operator[](int index) { return entries_[index]; }
  const Variable& operator[](int index) const { return entries_[index]; }
  // Named variables are searched from entry 2 on; -1 when absent.
  int Find(std::string_view name) const;
  // Appends a numeric variable set to 0: the entry number, -1 when the table is full
  // ("vspace"), -2 when the number space is ("rspace").
  int Create(std::string_view name, NumberSpace& numbers);

  // The answer buffer: the characters of %b (257 bytes, NUL-terminated).
  uint8_t* AnswerBuffer() { return entries_[kAnswerVariable].Text(); }

 private:
  std::vector<Variable> entries_;
};

}  // namespace pixrun
