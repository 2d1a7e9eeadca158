// The random numbers of one block of samples: every block of a condition's run has a
// stream of its own, derived from the condition's seed and the block's number, so blocks
// can be drawn in any order, on any number of threads, and give the same samples.
//
// The stream interleaves eight xoshiro256** generators (the base generator's algorithm,
// morv/base/random.h): number k of the stream is number k / 8 of lane k % 8. The lanes
// step together in vector registers, 64 numbers at a time; bounded numbers come from the
// stream one by one as UniformRandom::Below takes them (Lemire's method, exactly uniform).
#pragma once

#include <cstdint>

#include "morv/base/random.h"

namespace morv {

class BlockRandom {
 public:
  static constexpr int kLanes = 8;
  static constexpr int kBuffered = 256;  // 32 steps of the eight lanes

  BlockRandom(uint64_t condition_seed, uint64_t block);

  uint64_t Next() {
    if (at_ == kBuffered) Refill();
    return buffer_[at_++];
  }

  // A whole number 0..n-1, every one equally likely; n must be at least 1.
  uint32_t Below(uint32_t n) {
    return BoundedBelow(n, [this] { return Next(); });
  }

  // out[i] = Below(first - i * step) for i = 0..count-1, in that order: the places of a
  // sample without replacement (step 1) or with (step 0). first - (count - 1) * step must
  // be at least 1.
  void BelowEach(uint32_t* out, int32_t count, uint32_t first, uint32_t step);

 private:
  void Refill();

  alignas(64) uint64_t state_[4][kLanes];
  alignas(64) uint64_t buffer_[kBuffered];
  int at_ = kBuffered;
};

}  // namespace morv
