#include "morv/store/huge_array.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <new>
#include <vector>

#include "host/platform.h"

namespace morv {
namespace {

constexpr size_t kHeaderBytes = 16;  // the header's 12 bytes, rounded up to 8
constexpr std::align_val_t kDataAlignment{16};

struct Heap {
  size_t budget_bytes = kDefaultHeapBudget;
  size_t used_bytes = 0;
  std::vector<HugeHeader*> arrays;  // live arrays, oldest first
};

// One heap per thread, as every other part of a session is bound per thread: two sessions
// side by side never see each other's arrays.
Heap& TheHeap() {
  thread_local Heap heap;
  return heap;
}

size_t DataBytes(int32_t count) {
  return (size_t{4} * static_cast<size_t>(count) + 7) / 8 * 8;
}

}  // namespace

bool HugeAlloc(HugeRealArray& handle, int32_t n) {
  handle = nullptr;
  if (n < 0) return false;
  const size_t data_bytes = DataBytes(n);
  if (kHeaderBytes + data_bytes > LargestFreeBlock()) return false;

  auto* header = new (std::nothrow) HugeHeader;
  void* data = ::operator new(std::max<size_t>(data_bytes, 8), kDataAlignment, std::nothrow);
  if (header == nullptr || data == nullptr) {  // the budget is there, the machine's memory not
    delete header;
    ::operator delete(data, kDataAlignment);
    return false;
  }
  Heap& heap = TheHeap();
  header->data = static_cast<float*>(data);
  header->mark = heap.used_bytes;
  header->count = n;
  heap.used_bytes += kHeaderBytes + data_bytes;
  heap.arrays.push_back(header);
  handle = header;
  return true;
}

void HugeFree(HugeRealArray& handle) {
  if (handle == nullptr) return;
  Heap& heap = TheHeap();
  const auto it = std::find(heap.arrays.begin(), heap.arrays.end(), handle);
  assert(it != heap.arrays.end() && "HugeFree of an array that is not allocated");
  assert((it == heap.arrays.end() || it + 1 == heap.arrays.end()) &&
         "HugeFree out of order: release the newest array first");
  if (it != heap.arrays.end()) {
    heap.used_bytes -= std::min(heap.used_bytes, kHeaderBytes + DataBytes(handle->count));
    heap.arrays.erase(it);
    ::operator delete(handle->data, kDataAlignment);
    delete handle;
  }
  handle = nullptr;
}

void SetHeapBudget(size_t bytes) {
  TheHeap().budget_bytes = bytes;
}

size_t HeapBudget() {
  return TheHeap().budget_bytes;
}

size_t LargestFreeBlock() {
  const Heap& heap = TheHeap();
  return heap.budget_bytes > heap.used_bytes ? heap.budget_bytes - heap.used_bytes : 0;
}

bool ConfigureHeapFromOptions(const host::Options& options, std::string* error) {
  const auto option = options.extra.find("heap-bytes");
  if (option == options.extra.end()) return true;
  const std::string& text = option->second;
  size_t bytes = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
    if (error != nullptr) {
      *error = "--heap-bytes needs a whole number of bytes, not \"" + text + "\"";
    }
    return false;
  }
  SetHeapBudget(bytes);
  return true;
}

}  // namespace morv
