// Arrays of 4-byte reals for a whole population variable. They come out of a heap with a
// budget of bytes (the session owns one for the run); allocation is checked against the
// budget first and fails softly; arrays are released in the reverse order of their
// allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {
struct Options;
}

namespace morv {

struct HugeHeader {
  float* data = nullptr;  // element area, contiguous
  size_t mark = 0;        // heap use before the allocation (the release point)
  int32_t count = 0;      // number of elements
};
using HugeRealArray = HugeHeader*;  // null when no array is allocated

// The heap the arrays come from: a budget of bytes, settable so that the "not enough
// memory" path can be tried. An array of n elements takes 16 + 4n (rounded up to 8) bytes.
inline constexpr size_t kDefaultHeapBudget = size_t{64} << 20;  // 64 MiB

class HugeHeap {
 public:
  explicit HugeHeap(size_t budget_bytes = kDefaultHeapBudget) : budget_bytes_(budget_bytes) {}
  // Arrays still allocated when the heap goes are released with it.
  ~HugeHeap();
  HugeHeap(const HugeHeap&) = delete;
  HugeHeap& operator=(const HugeHeap&) = delete;

  // Allocates n elements (not initialised). On failure the handle is null and false is
  // returned; nothing is allocated.
  bool Allocate(HugeRealArray& handle, int32_t n);
  // Releases the array; null handle: nothing happens. The handle becomes null. Arrays
  // must be released newest first: releasing another one is an assertion failure in
  // debug builds; in release builds only that array is released and the others stay
  // valid.
  void Release(HugeRealArray& handle);

  void set_budget(size_t bytes) { budget_bytes_ = bytes; }
  size_t budget() const { return budget_bytes_; }
  size_t LargestFreeBlock() const;  // bytes still free in the budget

 private:
  size_t budget_bytes_;
  size_t used_bytes_ = 0;
  std::vector<HugeHeader*> arrays_;  // live arrays, oldest first
};

// Takes the budget from the host option --heap-bytes=N (bytes) when it is given. A bad
// value leaves the budget as it is, returns false and puts a message in *error.
bool ConfigureHeapFromOptions(HugeHeap& heap, const host::Options& options,
                              std::string* error = nullptr);

// Element access on the data pointer, without bounds checks: as cheap as an array.
inline long double HugeGet(const float* data, int32_t i) {
  return data[i];
}
inline void HugePut(float* data, int32_t i, long double value) {
  data[i] = static_cast<float>(value);
}

}  // namespace morv
