#include "morv/sampling/block_random.h"

#include <cstring>

namespace morv {

namespace {

uint64_t SplitMix(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Eight 64-bit lanes: two AVX2 registers, four SSE2 ones, or whatever the target has.
typedef uint64_t Lanes __attribute__((vector_size(64)));

// One function body, built for AVX2 and for the plain instruction set, chosen when the
// program starts (the numbers are the same either way: whole-number arithmetic only).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MORV_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORV_LANE_CLONES
#endif

MORV_LANE_CLONES void StepLanes(uint64_t (&state)[4][BlockRandom::kLanes], uint64_t* out) {
  Lanes s0, s1, s2, s3;
  std::memcpy(&s0, state[0], sizeof s0);
  std::memcpy(&s1, state[1], sizeof s1);
  std::memcpy(&s2, state[2], sizeof s2);
  std::memcpy(&s3, state[3], sizeof s3);
  for (int step = 0; step < BlockRandom::kBuffered / BlockRandom::kLanes; ++step) {
    const Lanes times5 = (s1 << 2) + s1;
    const Lanes rotated = (times5 << 7) | (times5 >> 57);
    const Lanes result = (rotated << 3) + rotated;  // rotl(s1 * 5, 7) * 9
    const Lanes t = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = (s3 << 45) | (s3 >> 19);
    std::memcpy(out + step * BlockRandom::kLanes, &result, sizeof result);
  }
  std::memcpy(state[0], &s0, sizeof s0);
  std::memcpy(state[1], &s1, sizeof s1);
  std::memcpy(state[2], &s2, sizeof s2);
  std::memcpy(state[3], &s3, sizeof s3);
}

}  // namespace

BlockRandom::BlockRandom(uint64_t condition_seed, uint64_t block) {
  // Two rounds of mixing: seeds and block numbers next to each other give unrelated keys,
  // and each key starts a splitmix64 sequence for the 32 words of the eight lanes.
  uint64_t x = condition_seed;
  uint64_t key = SplitMix(x) + block;
  key = SplitMix(key);
  for (auto& word : state_) {
    for (uint64_t& lane : word) lane = SplitMix(key);
  }
}

void BlockRandom::Refill() {
  StepLanes(state_, buffer_);
  at_ = 0;
}

}  // namespace morv
