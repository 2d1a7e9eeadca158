// The uniform generator of whole numbers behind every sampling run.
//
// Choice: xoshiro256** (Blackman and Vigna, 2018), a 64-bit generator with a period of
// 2^256 - 1 that passes BigCrush, seeded through splitmix64 so that any 64-bit seed (the
// clock, or --seed) gives a well-mixed state. Whole numbers 0..n-1 come from Lemire's
// multiply-shift method with rejection ("Fast random integer generation in an interval",
// 2019): exactly uniform, no modulo bias, almost never a division, for any n up to 2^32,
// so populations of 65,536 values and more are sampled as well as small ones.
#pragma once

#include <cstdint>

namespace morv {

// Lemire's bounded numbers from a generator of 64-bit words (its upper 32 bits): a whole
// number 0..n-1, every one equally likely, n at least 1. Almost never more than one word.
template <typename NextWord>
inline uint32_t BoundedBelow(uint32_t n, NextWord next) {
  uint64_t product = (next() >> 32) * n;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < n) {
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (low < threshold) {
      product = (next() >> 32) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

class UniformRandom {
 public:
  explicit UniformRandom(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t Next() {
    const uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }

  // A whole number 0..n-1, every one equally likely; n must be at least 1.
  uint32_t Below(uint32_t n) {
    return BoundedBelow(n, [this] { return Next(); });
  }

 private:
  static uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t state_[4];
};

// A seed from the system clock (nanoseconds), for runs without a fixed seed.
uint64_t ClockSeed();

}  // namespace morv
