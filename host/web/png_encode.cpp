/*
 * Builds a complete palette PNG in memory. EncodeStoredPng copies the frame's rows into one packed
 * buffer, noting the highest index on the way, and sizes the palette from it. StoredZlib wraps
 * that buffer, and PutChunk frames each section with its length and CRC. The Put helpers append,
 * so the order of calls is the order of bytes in the file.
 */
#include "host/web/png_encode.h"

#include <algorithm>
#include <array>

namespace host {
namespace {

// Inverts the value on entry and on return, so passing an earlier result as crc continues that
// checksum over further bytes.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, uint32_t(data.size()));
  // The length counts only the data, but the CRC covers type and data: an empty IEND has length 0
  // and a CRC over its four type bytes.
  const size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(out.data() + type_at, data.size() + 4));
}

// A zlib stream of stored blocks (at most 65,535 bytes each) with its Adler-32 check.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  // 70,000 bytes become a block of 65,535 and a final one of 4,465. Testing at the bottom gives
  // empty input its one final block too.
  do {
    const size_t length = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(~length));
    out.push_back(uint8_t(~length >> 8));
    out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + length));
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    // Reducing at each byte keeps both sums below 65,536, so they fit side by side in the 32-bit
    // check.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeStoredPng(const FrameView& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr ||
      frame.stride < frame.width) {
    return {};
  }
  // Each row: filter type 0, then the indices.
  std::vector<uint8_t> raw;
  raw.reserve(size_t(frame.height) * size_t(frame.width + 1));
  uint8_t max_index = 0;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels + size_t(y) * size_t(frame.stride);
    raw.push_back(0);
    raw.insert(raw.end(), row, row + frame.width);
    max_index = std::max(max_index, *std::max_element(row, row + frame.width));
  }
  // The palette covers every index used; indices beyond the frame's palette are black.
  const size_t entries =
      std::min<size_t>(std::max<size_t>(frame.palette.size(), size_t(max_index) + 1), 256);
  // A highest index of 20 with a 16-colour palette gives 21 entries, the last five left black by
  // the zero fill.
  std::vector<uint8_t> palette(entries * 3, 0);
  for (size_t i = 0; i < entries && i < frame.palette.size(); ++i) {
    palette[i * 3] = frame.palette[i].r;
    palette[i * 3 + 1] = frame.palette[i].g;
    palette[i * 3 + 2] = frame.palette[i].b;
  }

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian32(header, uint32_t(frame.width));
  PutBigEndian32(header, uint32_t(frame.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "PLTE", palette);
  PutChunk(file, "IDAT", StoredZlib(raw));
  PutChunk(file, "IEND", {});

  return file;
}

}  // namespace host
