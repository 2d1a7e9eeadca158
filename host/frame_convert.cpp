#include "host/frame_convert.h"

namespace host {

RgbLookup BuildRgbLookup(std::span<const Rgb> palette) {
  RgbLookup lookup{};
  lookup.fill(0xFF000000u);
  for (size_t i = 0; i < palette.size() && i < lookup.size(); ++i) {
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

}  // namespace host
