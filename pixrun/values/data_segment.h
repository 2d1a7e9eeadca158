// The data segment of a run: the 64 KB where the number space, the answer buffer, the
// line buffer, the string work area and the heap of D (strings and arrays) live. Its
// bytes are the emulated PC's memory at the segment the loader gave it, so seg, off and
// pek and memory writes reach the same bytes the values are kept in; the layout inside is
// fixed, so a value's offset is the same in every run of the same lesson.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pixrun {

inline constexpr uint32_t kDataSegmentBytes = 0x10000;

// Where each fixed part starts, as offsets in the segment (the low 256 bytes stay unused,
// as a C program's data segment keeps them).
namespace data_layout {
inline constexpr uint16_t kNumberSpace = 0x0100;   // 300 slots of 4 bytes
inline constexpr uint16_t kAnswerBuffer = 0x05B0;  // %b: 256 characters, NUL and one spare
inline constexpr uint16_t kLineBuffer = 0x06C0;
inline constexpr uint16_t kLineBufferBytes = 0x0110;
inline constexpr uint16_t kWorkArea = 0x0800;  // 8,000 bytes at most and 16 of slack
inline constexpr uint16_t kHeap = 0x2760;
inline constexpr uint32_t kHeapEnd = 0xF000;  // the top 4 KB are the stack's
}  // namespace data_layout

// The bytes D may take in all: what `mem` reports before the first D.
inline constexpr int kHeapBytes = int(data_layout::kHeapEnd - data_layout::kHeap);

// The heap D allocates string and array storage from: first fit over the free ranges of
// the segment, so the same lesson gets the same offsets. Sizes are exact: what a block
// gives back is what it took, and the free count is the sum of the free ranges.
class Heap {
 public:
  Heap() : free_{{data_layout::kHeap, kHeapBytes}} {}
  int Free() const;
  // The offset of a block of `bytes` starting at a multiple of `alignment` (a power of
  // two), or nullopt when no free range holds it.
  std::optional<uint16_t> Allocate(int bytes, int alignment);
  void Release(uint16_t offset, int bytes);

 private:
  struct Range {
    uint32_t offset;
    int bytes;
  };
  std::vector<Range> free_;  // in address order, never touching each other
};

// Where a run's data segment is: its segment number and its 64 KB (owned by the caller).
struct DataSegmentPlace {
  uint16_t segment = 0;
  uint8_t* bytes = nullptr;  // null: the segment has bytes of its own
};

class DataSegment {
 public:
  // With bytes of its own (tests, the fuzzer, benchmarks) the segment number is that of
  // the place (0 when none is given).
  explicit DataSegment(DataSegmentPlace place = {});
  DataSegment(const DataSegment&) = delete;
  DataSegment& operator=(const DataSegment&) = delete;

  uint16_t segment() const { return segment_; }
  uint8_t* At(uint16_t offset) { return bytes_ + offset; }
  // The offset of a byte inside the segment; nullopt for one outside it.
  std::optional<uint16_t> OffsetOf(const uint8_t* byte) const {
    if (byte < bytes_ || byte >= bytes_ + kDataSegmentBytes) return std::nullopt;
    return static_cast<uint16_t>(byte - bytes_);
  }
  Heap& heap() { return heap_; }
  const Heap& heap() const { return heap_; }

 private:
  std::vector<uint8_t> own_;
  uint16_t segment_;
  uint8_t* bytes_;
  Heap heap_;
};

}  // namespace pixrun
