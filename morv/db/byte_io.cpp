/*
 * Converts numbers and short texts to and from bytes, least significant byte first. Multi-byte
 * reads and the text reader all end in ByteReader::Unsigned, which checks the bounds and moves the
 * position. Nothing in the bytes marks a field's type, so fields must be read in the order and
 * widths in which they were written.
 */
#include "morv/db/byte_io.h"

#include <algorithm>
#include <utility>

#include "morv/base/bit_cast.h"

namespace morv {

uint64_t ByteReader::Unsigned(int size_bytes) {
  uint64_t value = 0;
  for (int i = 0; i < size_bytes; ++i) {
    size_t at = position_ + i;
    uint64_t byte = at < bytes_.size() ? bytes_[at] : 0;
    // Byte i fills the bits from 8 * i up: the bytes 34 12 (hex) give 1234.
    value |= byte << (8 * i);
  }
  position_ += size_bytes;
  return value;
}

uint8_t ByteReader::Byte() {
  return static_cast<uint8_t>(Unsigned(1));
}
int16_t ByteReader::Int16() {
  return static_cast<int16_t>(Unsigned(2));
}
uint16_t ByteReader::Word() {
  return static_cast<uint16_t>(Unsigned(2));
}
int32_t ByteReader::Int32() {
  return static_cast<int32_t>(Unsigned(4));
}
float ByteReader::Single() {
  return BitCast<float>(static_cast<uint32_t>(Unsigned(4)));
}
double ByteReader::Double() {
  return BitCast<double>(Unsigned(8));
}

std::string ByteReader::Text(int capacity) {
  int length = Byte();
  if (length > capacity) length = capacity;
  std::string text;
  text.reserve(length);
  // All character bytes are consumed, also those beyond the length, so that the next field starts
  // at its place.
  for (int i = 0; i < capacity; ++i) {
    char c = static_cast<char>(Byte());
    if (i < length) text.push_back(c);
  }
  return text;
}

void ByteWriter::Unsigned(uint64_t value, int size_bytes) {
  for (int i = 0; i < size_bytes; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::Single(float value) {
  Unsigned(BitCast<uint32_t>(value), 4);
}
void ByteWriter::Double(double value) {
  Unsigned(BitCast<uint64_t>(value), 8);
}

void ByteWriter::Text(const std::string& text, int capacity) {
  // The length goes into one byte, so the capacity must not exceed 255.
  size_t length = std::min(text.size(), static_cast<size_t>(capacity));
  Byte(static_cast<uint8_t>(length));
  for (int i = 0; i < capacity; ++i) Byte(i < static_cast<int>(length) ? text[i] : 0);
}

}  // namespace morv
