// Little-endian fields in a byte buffer, read and written one at a time. A reader past
// the end of its buffer yields zero bytes, so a truncated record decodes as if the
// missing bytes were zero and never reads outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morv {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t Byte();
  int16_t Int16();
  uint16_t Word();
  int32_t Int32();
  float Single();
  double Double();
  // text[capacity]: a length byte and capacity character bytes; a length above the
  // capacity is cut to it.
  std::string Text(int capacity);
  void Skip(size_t count) { position_ += count; }
  size_t position() const { return position_; }

 private:
  uint64_t Unsigned(int size_bytes);
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

class ByteWriter {
 public:
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Int16(int16_t value) { Unsigned(static_cast<uint16_t>(value), 2); }
  void Word(uint16_t value) { Unsigned(value, 2); }
  void Int32(int32_t value) { Unsigned(static_cast<uint32_t>(value), 4); }
  void Single(float value);
  void Double(double value);
  // The characters beyond the text's length are written as zero bytes.
  void Text(const std::string& text, int capacity);
  void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Unsigned(uint64_t value, int size_bytes);
  std::vector<uint8_t> bytes_;
};

}  // namespace morv
