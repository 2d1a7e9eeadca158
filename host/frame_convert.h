// Palette indices -> RGB, the one place a frame becomes colours (for the window's texture).
#pragma once

#include <array>
#include <cstdint>

#include "host/platform.h"

namespace host {

// 0xAARRGGBB for every index; indices beyond the palette are black.
using RgbLookup = std::array<uint32_t, 256>;
RgbLookup BuildRgbLookup(std::span<const Rgb> palette);

// Writes frame.width x frame.height pixels as 0xAARRGGBB into `out`, whose rows are
// out_stride_pixels apart.
void ConvertFrameToRgb(const FrameView& frame, const RgbLookup& lookup, uint32_t* out,
                       int out_stride_pixels);

}  // namespace host
