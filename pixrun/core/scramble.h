// The scrambled storage form of ".PIX" program files. With n the file length, the key is
// (n AND kScrambleMask) XOR kScrambleXor; loading replaces every little-endian word w by
// ((w XOR key) + 1) mod 65536, preparing does the inverse. An odd last byte stays as it
// is, and a file of fewer than 2 bytes is left alone. The one pair of constants lives
// here so the loader and the pixpack tool always agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pixrun {

inline constexpr uint16_t kScrambleMask = 0x5A3C;
inline constexpr uint16_t kScrambleXor = 0xC6A9;

uint16_t ScrambleKey(size_t file_length);

// In place, over the whole file image (its length gives the key).
void Unscramble(std::span<uint8_t> bytes);
void Scramble(std::span<uint8_t> bytes);

}  // namespace pixrun
