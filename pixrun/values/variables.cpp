#include "pixrun/values/variables.h"

#include <algorithm>
#include <cstring>

namespace pixrun {

// In a fresh space, variables take slots 1 to 10 and temporaries start at 11. With one temporary
// in use, the eleventh variable goes to slot 12 and the next temporary to 13.
int NumberSpace::AllocateVariable() {
  int slot = next_variable_;
  // More new variables in one statement than the gap holds: the slots from the base up
  // may hold temporaries still in use (they are left unused from then on).
  if (slot >= temporary_base_ && slot < next_temporary_) slot = next_temporary_;
  // The new slot and the 10 free slots above it must stay inside the space.
  if (slot + 1 + kTemporaryGapSlots > kNumberSlots) return -1;
  next_variable_ = slot + 1;
  if (next_temporary_ < next_variable_) next_temporary_ = next_variable_;
  slots_[slot] = 0.0f;
  return slot;
}

float* NumberSpace::PushTemporary(float value) {
  if (next_temporary_ >= kNumberSlots) return nullptr;
  float* slot = &slots_[next_temporary_++];
  *slot = value;
  return slot;
}

void NumberSpace::Clear() {
  std::fill_n(slots_, kNumberSlots, 0.0f);
  next_variable_ = 1;
  ResetTemporaries();
}

StringWorkArea::StringWorkArea(DataSegment& segment, int size_bytes)
    : bytes_(segment.At(data_layout::kWorkArea)), size_(std::min(size_bytes, kWorkAreaMaxBytes)) {}

// Once a number text has run into the slack, used_ exceeds size_ and even a length of 0 is
// refused.
uint8_t* StringWorkArea::Allocate(int length) {
  if (length < 0 || length > size_ - used_) return nullptr;
  uint8_t* start = bytes_ + used_;
  used_ += length;
  return start;
}

uint8_t* StringWorkArea::AllocateNumberText(int length) {
  if (length < 0 || length + 1 > size_ + kWorkAreaSlackBytes - used_) return nullptr;
  uint8_t* start = bytes_ + used_;
  start[length] = 0;
  // The NUL is not counted, so the next allocation starts on top of it.
  used_ += length;
  return start;
}

int Variable::TextLength() const {
  int n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

VariableTable::VariableTable(DataSegment& segment) {
  // Create never goes past this count, so the vector does not reallocate and references to entries
  // stay valid.
  entries_.reserve(kVariableEntries);
  Variable answer;
  std::memcpy(answer.name.data(), "%b", 3);
  answer.type = VarType::String;
  answer.capacity = kAnswerCapacity;
  answer.text = segment.At(data_layout::kAnswerBuffer);
  std::memset(answer.text, 0, kAnswerCapacity + 2);
  entries_.push_back(std::move(answer));
  Variable tries;
  std::memcpy(tries.name.data(), "%a", 3);
  tries.type = VarType::Number;
  tries.slot = 0;
  entries_.push_back(std::move(tries));
}

int VariableTable::Find(std::string_view name) const {
  if (name.size() > kNameMax) return -1;
  // Names are kept NUL-padded in 7 bytes, so one 8-byte comparison finds a name.
  static_assert(kNameMax + 1 == 7);
  auto word = [](const char* seven) {
    uint64_t value = 0;
    std::memcpy(&value, seven, 7);
    return value;
  };
  std::array<char, kNameMax + 1> padded{};
  std::memcpy(padded.data(), name.data(), name.size());
  const uint64_t key = word(padded.data());
  for (int i = 2; i < Count(); ++i) {
    if (word(entries_[i].name.data()) == key) return i;
  }
  return -1;
}

// The table is tested first, so a full one uses up no slot. Duplicates are not looked for: call
// Find before.
int VariableTable::Create(std::string_view name, NumberSpace& numbers) {
  if (Count() >= kVariableEntries) return -1;
  int slot = numbers.AllocateVariable();
  if (slot < 0) return -2;
  Variable v;
  size_t n = name.size() < kNameMax ? name.size() : kNameMax;
  std::memcpy(v.name.data(), name.data(), n);
  v.slot = slot;
  entries_.push_back(std::move(v));
  return Count() - 1;
}

}  // namespace pixrun
