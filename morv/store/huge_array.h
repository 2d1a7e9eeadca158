// Arrays of 4-byte reals for a whole population variable. Allocation is checked
// against the program's heap budget first and fails softly; arrays are released in the
// reverse order of their allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morv {

struct HugeHeader {
  float* data = nullptr;  // element area, contiguous
  size_t mark = 0;        // heap use before the allocation (the release point)
  int32_t count = 0;      // number of elements
};
using HugeRealArray = HugeHeader*;  // null when no array is allocated

// Allocates n elements (not initialised). On failure the handle is null and false is
// returned; nothing is allocated.
bool HugeAlloc(HugeRealArray& handle, int32_t n);
// Releases the array; null handle: nothing happens. The handle becomes null.
void HugeFree(HugeRealArray& handle);

// Element access on the data pointer, without bounds checks: as cheap as an array.
inline long double HugeGet(const float* data, int32_t i) { return data[i]; }
inline void HugePut(float* data, int32_t i, long double value) {
  data[i] = static_cast<float>(value);
}

// The heap the arrays come from: a budget of bytes, settable so that the "not enough
// memory" path can be tried.
void SetHeapBudget(size_t bytes);
size_t HeapBudget();
size_t LargestFreeBlock();  // bytes still free in the budget

}  // namespace morv
