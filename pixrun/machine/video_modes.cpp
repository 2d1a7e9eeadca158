/*
 * Holds the fixed table of display modes and finds an entry by a linear search on its mode number.
 * The numbers jump from 07h to 0Dh, so a mode can't serve as an index into the table.
 */
#include "pixrun/machine/video_modes.h"

#include <array>

namespace pixrun {
namespace {

// mode, text, columns, rows, width, height, colours, segment, pages, page bytes, char height
constexpr std::array<VideoModeInfo, 12> kModes = {{
    {0x00, true, 40, 25, 320, 200, 16, 0xB800, 8, 0x0800, 8},
    {0x01, true, 40, 25, 320, 200, 16, 0xB800, 8, 0x0800, 8},
    {0x02, true, 80, 25, 640, 200, 16, 0xB800, 8, 0x1000, 8},
    {0x03, true, 80, 25, 640, 200, 16, 0xB800, 8, 0x1000, 8},
    {0x04, false, 40, 25, 320, 200, 4, 0xB800, 1, 0x4000, 8},
    {0x05, false, 40, 25, 320, 200, 4, 0xB800, 1, 0x4000, 8},
    {0x06, false, 80, 25, 640, 200, 2, 0xB800, 1, 0x4000, 8},
    {0x07, true, 80, 25, 720, 350, 2, 0xB000, 8, 0x1000, 14},
    {0x0D, false, 40, 25, 320, 200, 16, 0xA000, 8, 0x2000, 8},
    {0x0E, false, 80, 25, 640, 200, 16, 0xA000, 4, 0x4000, 8},
    {0x0F, false, 80, 25, 640, 350, 2, 0xA000, 2, 0x8000, 14},
    {0x10, false, 80, 25, 640, 350, 16, 0xA000, 2, 0x8000, 14},
}};

}  // namespace

// The pointer leads into the static table, so it stays valid for the whole run and callers must
// not free it. Asking for 08h matches no row and gives nullptr.
const VideoModeInfo* FindVideoMode(uint8_t mode) {
  for (const VideoModeInfo& info : kModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

}  // namespace pixrun
