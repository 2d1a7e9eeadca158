// A palette PNG file's bytes with the image data stored, not compressed (zlib "stored"
// blocks): what the web build writes for WritePng, where libpng is not there. Plain
// C++, so it is tested natively against libpng's reader.
#pragma once

#include <cstdint>
#include <vector>

#include "host/platform.h"

namespace host {

// The PNG of `frame` (8-bit palette indices, the frame's palette; indices beyond it are
// black). Empty for a frame without pixels.
std::vector<uint8_t> EncodeStoredPng(const FrameView& frame);

}  // namespace host
