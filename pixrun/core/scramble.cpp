/*
 * Converts a program image in place between stored and plain form, both directions taking the key
 * from the span's length, so the buffer must be passed whole.
 */
#include "pixrun/core/scramble.h"

namespace pixrun {

uint16_t ScrambleKey(size_t file_length) {
  return static_cast<uint16_t>((file_length & kScrambleMask) ^ kScrambleXor);
}

void Unscramble(std::span<uint8_t> bytes) {
  if (bytes.size() < 2) return;
  uint16_t key = ScrambleKey(bytes.size());
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint16_t word = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    word = static_cast<uint16_t>((word ^ key) + 1);
    bytes[i] = static_cast<uint8_t>(word & 0xFF);
    bytes[i + 1] = static_cast<uint8_t>(word >> 8);
  }
}

void Scramble(std::span<uint8_t> bytes) {
  if (bytes.size() < 2) return;
  uint16_t key = ScrambleKey(bytes.size());
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint16_t word = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    // Subtracting before the XOR reverses Unscramble's order: with 4 bytes the key is 0xC6AD, and
    // 0xC6AE goes to 0xC6AD, then 0.
    word = static_cast<uint16_t>((word - 1) ^ key);
    bytes[i] = static_cast<uint8_t>(word & 0xFF);
    bytes[i + 1] = static_cast<uint8_t>(word >> 8);
  }
}

}  // namespace pixrun
