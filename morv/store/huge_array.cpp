/*
 * Hands out float arrays against a byte budget that is counted separately from the real memory
 * behind them. Allocate charges used_bytes_ and appends to arrays_, Release undoes both, and the
 * destructor discards what is left, newest first. The budget can be changed at any time, also from
 * the host option, without touching live arrays.
 */
#include "morv/store/huge_array.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <new>

#include "host/platform.h"

namespace morv {
namespace {

constexpr size_t kHeaderBytes = 16;  // the header's 12 bytes, rounded up to 8
constexpr std::align_val_t kDataAlignment{16};

// Rounds up to a multiple of 8: 5 elements need 20 bytes and count as 24. The count must not be
// negative, since the cast would turn it into a huge size.
size_t DataBytes(int32_t count) {
  return (size_t{4} * static_cast<size_t>(count) + 7) / 8 * 8;
}

// The data was allocated with an explicit alignment and must be freed with the same one, before
// the header that holds its pointer.
void Discard(HugeHeader* header) {
  ::operator delete(header->data, kDataAlignment);
  delete header;
}

}  // namespace

HugeHeap::~HugeHeap() {
  for (auto it = arrays_.rbegin(); it != arrays_.rend(); ++it) Discard(*it);
}

bool HugeHeap::Allocate(HugeRealArray& handle, int32_t n) {
  // Cleared first so that every failure return leaves null. An array the handle still named is not
  // released here.
  handle = nullptr;
  if (n < 0) return false;
  const size_t data_bytes = DataBytes(n);
  if (kHeaderBytes + data_bytes > LargestFreeBlock()) return false;

  auto* header = new (std::nothrow) HugeHeader;
  // An array of 0 elements still gets a real 8-byte block, though only its 16 header bytes are
  // charged.
  void* data = ::operator new(std::max<size_t>(data_bytes, 8), kDataAlignment, std::nothrow);
  if (header == nullptr || data == nullptr) {  // the budget is there, the machine's memory not
    delete header;
    ::operator delete(data, kDataAlignment);
    return false;
  }
  header->data = static_cast<float*>(data);
  header->mark = used_bytes_;
  header->count = n;
  used_bytes_ += kHeaderBytes + data_bytes;
  arrays_.push_back(header);
  handle = header;
  return true;
}

void HugeHeap::Release(HugeRealArray& handle) {
  if (handle == nullptr) return;
  const auto it = std::find(arrays_.begin(), arrays_.end(), handle);
  assert(it != arrays_.end() && "Release of an array this heap did not allocate");
  assert((it == arrays_.end() || it + 1 == arrays_.end()) &&
         "Release out of order: release the newest array first");
  if (it != arrays_.end()) {
    // The size is recomputed from the count, so this has to precede Discard. The min keeps the
    // unsigned total from wrapping below zero.
    used_bytes_ -= std::min(used_bytes_, kHeaderBytes + DataBytes(handle->count));
    arrays_.erase(it);
    Discard(handle);
  }
  handle = nullptr;
}

size_t HugeHeap::LargestFreeBlock() const {
  // The budget may have been set below what is in use; the result is then 0, not a wrapped
  // difference.
  return budget_bytes_ > used_bytes_ ? budget_bytes_ - used_bytes_ : 0;
}

bool ConfigureHeapFromOptions(HugeHeap& heap, const host::Options& options, std::string* error) {
  const auto option = options.extra.find("heap-bytes");
  if (option == options.extra.end()) return true;
  const std::string& text = option->second;
  size_t bytes = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // The whole text must be digits: "64k" stops the parse before the end, and a number too large
  // for size_t sets status.
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
    if (error != nullptr) {
      *error = "--heap-bytes needs a whole number of bytes, not \"" + text + "\"";
    }
    return false;
  }
  heap.set_budget(bytes);
  return true;
}

}  // namespace morv
