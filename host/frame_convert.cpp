/*
 * Turns palette-indexed frames into 32-bit colours and remembers the last picture so an unchanged
 * one can be recognised. A lookup built once from the palette serves every pixel of the
 * conversion. ShownFrame compares against what Keep last copied, so Keep has to follow each
 * picture actually shown.
 */
#include "host/frame_convert.h"

#include <algorithm>
#include <cstring>

namespace host {

RgbLookup BuildRgbLookup(std::span<const Rgb> palette) {
  RgbLookup lookup{};
  lookup.fill(0xFF000000u);
  for (size_t i = 0; i < palette.size() && i < lookup.size(); ++i) {
    // The colour 0x12, 0x34, 0x56 becomes 0xFF123456. Palette entries past 256 are ignored.
    lookup[i] = 0xFF000000u | uint32_t(palette[i].r) << 16 | uint32_t(palette[i].g) << 8 |
                uint32_t(palette[i].b);
  }
  return lookup;
}

void ConvertFrameToRgb(const FrameView& frame, const RgbLookup& lookup, uint32_t* out,
                       int out_stride_pixels) {
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* src = frame.pixels + size_t(y) * size_t(frame.stride);
    uint32_t* dst = out + size_t(y) * size_t(out_stride_pixels);
    for (int x = 0; x < frame.width; ++x) dst[x] = lookup[src[x]];
  }
}

bool ShownFrame::Matches(const FrameView& frame) const {
  // The size check comes first because the row comparison relies on equal sizes. A zero width, as
  // after Forget, never matches.
  if (frame.width != width_ || frame.height != height_ || width_ <= 0) return false;
  if (!std::equal(frame.palette.begin(), frame.palette.end(), palette_.begin(), palette_.end())) {
    return false;
  }
  const size_t row = size_t(width_);
  for (int y = 0; y < height_; ++y) {
    if (std::memcmp(frame.pixels + size_t(y) * size_t(frame.stride),
                    pixels_.data() + size_t(y) * row, row) != 0) {
      return false;
    }
  }
  return true;
}

// Stores the rows without the stride's padding, which is why Matches steps through the two buffers
// differently.
void ShownFrame::Keep(const FrameView& frame) {
  width_ = std::max(frame.width, 0);
  height_ = std::max(frame.height, 0);
  const size_t row = size_t(width_);
  pixels_.resize(row * size_t(height_));
  for (int y = 0; y < height_; ++y) {
    std::memcpy(pixels_.data() + size_t(y) * row, frame.pixels + size_t(y) * size_t(frame.stride),
                row);
  }
  palette_.assign(frame.palette.begin(), frame.palette.end());
}

}  // namespace host
