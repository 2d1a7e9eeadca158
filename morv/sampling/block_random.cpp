#include "morv/sampling/block_random.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MORV_BOUND_AVX2 1
#endif

namespace morv {

namespace {

uint64_t SplitMix(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Four 64-bit lanes: one AVX2 register, two SSE2 ones, or whatever the target has. The
// eight lanes are two such halves, stepped side by side (two chains of dependent steps).
typedef uint64_t Quad __attribute__((vector_size(32)));
constexpr int kQuad = 4;

struct QuadState {
  Quad s0, s1, s2, s3;
};

// One step of four lanes; their numbers into `result` (by reference: a vector returned by
// value would change the calling convention between the clones below).
__attribute__((always_inline)) inline void StepQuad(QuadState& q, Quad& result) {
  const Quad times5 = (q.s1 << 2) + q.s1;
  const Quad rotated = (times5 << 7) | (times5 >> 57);
  result = (rotated << 3) + rotated;  // rotl(s1 * 5, 7) * 9
  const Quad t = q.s1 << 17;
  q.s2 ^= q.s0;
  q.s3 ^= q.s1;
  q.s1 ^= q.s2;
  q.s0 ^= q.s3;
  q.s2 ^= t;
  q.s3 = (q.s3 << 45) | (q.s3 >> 19);
}

// One function body, built for AVX-512 (its rotations), for AVX2 and for the plain
// instruction set, chosen when the program starts (the numbers are the same either way:
// whole-number arithmetic only).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MORV_LANE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define MORV_LANE_CLONES
#endif

MORV_LANE_CLONES void StepLanes(uint64_t (&state)[4][BlockRandom::kLanes], uint64_t* out) {
  QuadState low, high;
  std::memcpy(&low.s0, state[0], sizeof(Quad));
  std::memcpy(&low.s1, state[1], sizeof(Quad));
  std::memcpy(&low.s2, state[2], sizeof(Quad));
  std::memcpy(&low.s3, state[3], sizeof(Quad));
  std::memcpy(&high.s0, state[0] + kQuad, sizeof(Quad));
  std::memcpy(&high.s1, state[1] + kQuad, sizeof(Quad));
  std::memcpy(&high.s2, state[2] + kQuad, sizeof(Quad));
  std::memcpy(&high.s3, state[3] + kQuad, sizeof(Quad));
  for (int step = 0; step < BlockRandom::kBuffered / BlockRandom::kLanes; ++step) {
    Quad low_result, high_result;
    StepQuad(low, low_result);
    StepQuad(high, high_result);
    std::memcpy(out + step * BlockRandom::kLanes, &low_result, sizeof(Quad));
    std::memcpy(out + step * BlockRandom::kLanes + kQuad, &high_result, sizeof(Quad));
  }
  std::memcpy(state[0], &low.s0, sizeof(Quad));
  std::memcpy(state[1], &low.s1, sizeof(Quad));
  std::memcpy(state[2], &low.s2, sizeof(Quad));
  std::memcpy(state[3], &low.s3, sizeof(Quad));
  std::memcpy(state[0] + kQuad, &high.s0, sizeof(Quad));
  std::memcpy(state[1] + kQuad, &high.s1, sizeof(Quad));
  std::memcpy(state[2] + kQuad, &high.s2, sizeof(Quad));
  std::memcpy(state[3] + kQuad, &high.s3, sizeof(Quad));
}

#if MORV_BOUND_AVX2
// Lemire's bounded numbers of up to count / 8 groups of eight stream numbers, first at
// words[0] (`available` of them there): number i of the group is (word >> 32) * bound_i
// >> 32. Stops before the first group in which a product's low half falls below its
// bound (only there can Lemire's method reject a number; BoundedBelow looks closer).
// Returns the numbers done, a multiple of eight.
__attribute__((target("avx2"))) int32_t BoundEights(const uint64_t* words, int32_t available,
                                                    uint32_t* out, int32_t count, uint32_t first,
                                                    uint32_t step) {
  const int32_t groups = std::min(available, count) / 8;
  const int64_t s = step;
  __m256i low_bounds = _mm256_set_epi64x(first - 3 * s, first - 2 * s, first - s, first);
  __m256i high_bounds =
      _mm256_set_epi64x(first - 7 * s, first - 6 * s, first - 5 * s, first - 4 * s);
  const __m256i next_group = _mm256_set1_epi64x(8 * s);
  const __m256i low_halves = _mm256_set1_epi64x(0xFFFFFFFF);
  int32_t g = 0;
  for (; g < groups; ++g) {
    const __m256i* at = reinterpret_cast<const __m256i*>(words + 8 * g);
    const __m256i low_products =
        _mm256_mul_epu32(_mm256_srli_epi64(_mm256_loadu_si256(at), 32), low_bounds);
    const __m256i high_products =
        _mm256_mul_epu32(_mm256_srli_epi64(_mm256_loadu_si256(at + 1), 32), high_bounds);
    // Bound and low half are below 2^32: a signed comparison of 64 bits is exact.
    const __m256i close = _mm256_or_si256(
        _mm256_cmpgt_epi64(low_bounds, _mm256_and_si256(low_products, low_halves)),
        _mm256_cmpgt_epi64(high_bounds, _mm256_and_si256(high_products, low_halves)));
    if (!_mm256_testz_si256(close, close)) break;
    // The high halves (the odd 32-bit words) of both, in order.
    const __m256 odd = _mm256_shuffle_ps(_mm256_castsi256_ps(low_products),
                                         _mm256_castsi256_ps(high_products), 0xDD);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g),
                        _mm256_permute4x64_epi64(_mm256_castps_si256(odd), 0xD8));
    low_bounds = _mm256_sub_epi64(low_bounds, next_group);
    high_bounds = _mm256_sub_epi64(high_bounds, next_group);
  }
  return 8 * g;
}

// GCC 12's AVX-512 headers leave an operand "undefined" on purpose, which its warnings
// take for an uninitialised one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The generator's steps and BoundEights in one, the eight lanes in one AVX-512 register:
// up to count / 8 groups straight from the lanes, the buffer left aside (it must be
// empty). A group with a number to look at closer is left in stash[0..8) instead, and
// `stashed` says so. Returns the numbers done, a multiple of eight.
__attribute__((target("avx512f"))) int32_t DrawEights(uint64_t (&state)[4][BlockRandom::kLanes],
                                                      uint32_t* out, int32_t count, uint32_t first,
                                                      uint32_t step, uint64_t* stash,
                                                      bool& stashed) {
  __m512i s0 = _mm512_loadu_si512(state[0]);
  __m512i s1 = _mm512_loadu_si512(state[1]);
  __m512i s2 = _mm512_loadu_si512(state[2]);
  __m512i s3 = _mm512_loadu_si512(state[3]);
  const int64_t s = step;
  __m512i bounds = _mm512_set_epi64(first - 7 * s, first - 6 * s, first - 5 * s, first - 4 * s,
                                    first - 3 * s, first - 2 * s, first - s, first);
  const __m512i next_group = _mm512_set1_epi64(8 * s);
  const __m512i low_halves = _mm512_set1_epi64(0xFFFFFFFF);
  const int32_t groups = count / 8;
  stashed = false;
  int32_t g = 0;
  for (; g < groups; ++g) {
    const __m512i times5 = _mm512_add_epi64(_mm512_slli_epi64(s1, 2), s1);
    const __m512i rotated = _mm512_rol_epi64(times5, 7);
    const __m512i words = _mm512_add_epi64(_mm512_slli_epi64(rotated, 3), rotated);
    const __m512i t = _mm512_slli_epi64(s1, 17);
    s2 = _mm512_xor_si512(s2, s0);
    s3 = _mm512_xor_si512(s3, s1);
    s1 = _mm512_xor_si512(s1, s2);
    s0 = _mm512_xor_si512(s0, s3);
    s2 = _mm512_xor_si512(s2, t);
    s3 = _mm512_rol_epi64(s3, 45);
    const __m512i products = _mm512_mul_epu32(_mm512_srli_epi64(words, 32), bounds);
    if (_mm512_cmplt_epu64_mask(_mm512_and_si512(products, low_halves), bounds) != 0) {
      _mm512_storeu_si512(stash, words);
      stashed = true;
      break;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g),
                        _mm512_cvtepi64_epi32(_mm512_srli_epi64(products, 32)));
    bounds = _mm512_sub_epi64(bounds, next_group);
  }
  _mm512_storeu_si512(state[0], s0);
  _mm512_storeu_si512(state[1], s1);
  _mm512_storeu_si512(state[2], s2);
  _mm512_storeu_si512(state[3], s3);
  return 8 * g;
}
#pragma GCC diagnostic pop

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}
#endif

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

void BlockRandom::BelowEach(uint32_t* out, int32_t count, uint32_t first, uint32_t step) {
  int32_t i = 0;
#if MORV_BOUND_AVX2
  if (HasAvx2()) {
    const bool avx512 = HasAvx512();
    while (count - i >= 8) {
      if (at_ == kBuffered && avx512) {
        bool stashed = false;
        i += DrawEights(state_, out + i, count - i, first - i * step, step,
                        buffer_ + kBuffered - kLanes, stashed);
        if (!stashed) continue;  // fewer than eight to go
        at_ = kBuffered - kLanes;
      }
      if (at_ == kBuffered) Refill();
      const int32_t done =
          BoundEights(buffer_ + at_, kBuffered - at_, out + i, count - i, first - i * step, step);
      at_ += done;
      i += done;
      // The end of the buffer, or a group with a number Lemire's method may reject: its
      // numbers one by one.
      for (const int32_t group_end = std::min(i + 8, count); i < group_end; ++i) {
        out[i] = Below(first - i * step);
      }
    }
  }
#endif
  for (; i < count; ++i) out[i] = Below(first - static_cast<uint32_t>(i) * step);
}

}  // namespace morv
