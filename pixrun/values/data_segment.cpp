/*
 * Keeps the free space of the data segment as ranges in offset order: Allocate cuts a block from
 * the first range that fits, and Release puts it back and joins it to its neighbours. The caller
 * must remember a block's offset and size.
 */
#include "pixrun/values/data_segment.h"

#include <iterator>

namespace pixrun {

int Heap::Free() const {
  int total = 0;
  for (const Range& range : free_) total += range.bytes;
  return total;
}

std::optional<uint16_t> Heap::Allocate(int bytes, int alignment) {
  if (bytes < 0) return std::nullopt;
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    // The mask needs an alignment that is a power of two. From 30 free bytes at 10, a block of 8
    // aligned to 4 starts at 12 and leaves 2 bytes at 10 and 20 at 20.
    uint32_t start = (it->offset + uint32_t(alignment) - 1) & ~(uint32_t(alignment) - 1);
    uint32_t range_end = it->offset + uint32_t(it->bytes);
    if (start + uint32_t(bytes) > range_end) continue;
    uint32_t block_end = start + uint32_t(bytes);
    // What stays free on either side of the block (the alignment gap stays free).
    Range before{it->offset, int(start - it->offset)};
    Range after{block_end, int(range_end - block_end)};
    it = free_.erase(it);
    if (after.bytes > 0) it = free_.insert(it, after);
    if (before.bytes > 0) free_.insert(it, before);
    return static_cast<uint16_t>(start);
  }
  return std::nullopt;
}

void Heap::Release(uint16_t offset, int bytes) {
  if (bytes <= 0) return;
  auto it = free_.begin();
  while (it != free_.end() && it->offset < offset) ++it;
  it = free_.insert(it, Range{offset, bytes});
  // Join the range with its neighbours where they touch.
  auto next = std::next(it);
  // The following range is joined first, because joining the previous one erases this entry.
  if (next != free_.end() && it->offset + uint32_t(it->bytes) == next->offset) {
    it->bytes += next->bytes;
    free_.erase(next);
  }
  if (it != free_.begin()) {
    auto previous = std::prev(it);
    if (previous->offset + uint32_t(previous->bytes) == it->offset) {
      previous->bytes += it->bytes;
      free_.erase(it);
    }
  }
}

DataSegment::DataSegment(DataSegmentPlace place) : segment_(place.segment), bytes_(place.bytes) {
  if (bytes_ == nullptr) {
    own_.assign(kDataSegmentBytes, 0);
    bytes_ = own_.data();
  }
}

}  // namespace pixrun
