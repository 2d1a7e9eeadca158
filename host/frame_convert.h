// Palette indices -> RGB, the one place a frame becomes colours (for the window's texture).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/platform.h"

namespace host {

// 0xAARRGGBB for every index; indices beyond the palette are black.
using RgbLookup = std::array<uint32_t, 256>;
RgbLookup BuildRgbLookup(std::span<const Rgb> palette);

// Writes frame.width x frame.height pixels as 0xAARRGGBB into `out`, whose rows are
// out_stride_pixels apart.
void ConvertFrameToRgb(const FrameView& frame, const RgbLookup& lookup, uint32_t* out,
                       int out_stride_pixels);

// A copy of the picture last shown, so that presenting an unchanged frame again (programs
// present after every look at the keyboard) costs a comparison instead of a redraw.
class ShownFrame {
 public:
  // Same size, pixels and palette as the frame last kept.
  bool Matches(const FrameView& frame) const;
  void Keep(const FrameView& frame);
  void Forget() { width_ = height_ = 0; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<Rgb> palette_;
};

}  // namespace host
