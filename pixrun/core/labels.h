// The label table: names of labelled lines in the order the lines were first fetched.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pixrun {

inline constexpr int kLabelEntries = 219;
inline constexpr int kLabelNameMax = 6;
inline constexpr uint8_t kLabelToken = 0xFD;

struct Label {
  std::array<char, kLabelNameMax + 1> name{};  // lower case, NUL-terminated
  uint16_t line = 0;                           // line offset
};

class LabelTable {
 public:
  LabelTable() { entries_.reserve(kLabelEntries); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const Label& operator[](int index) const { return entries_[index]; }
  // No duplicate check: the first match wins. False when the table is full ("lspace").
  bool Add(const char* name, uint16_t line) {
    if (Count() >= kLabelEntries) return false;
    Label label;
    size_t length = std::min(std::strlen(name), size_t{kLabelNameMax});
    std::memcpy(label.name.data(), name, length);
    label.line = line;
    entries_.push_back(label);
    return true;
  }
  int Find(const char* name) const {
    for (int i = 0; i < Count(); ++i) {
      if (std::strcmp(entries_[i].name.data(), name) == 0) return i;
    }
    return -1;
  }
  void Clear() {
    entries_.clear();
    ++generation_;
  }
  // Changes with every Clear: while it stays, a name found once is found again at the
  // same entry (entries are only added after it, and the first match wins).
  uint32_t generation() const { return generation_; }

 private:
  std::vector<Label> entries_;
  uint32_t generation_ = 0;
};

}  // namespace pixrun
