// The BIOS video modes the emulated display knows, with their sizes and where their
// memory lives. Text modes 0 to 3 and 7 are drawn now; the graphics modes are known by
// number and size so that setting them records the mode and clears its memory.
#pragma once

#include <cstdint>

namespace pixrun {

struct VideoModeInfo {
  uint8_t mode = 0;
  bool text = true;
  uint8_t columns = 40;  // text columns the BIOS uses (also in graphics modes)
  uint8_t rows = 25;
  uint16_t width_px = 320;
  uint16_t height_px = 200;
  uint8_t colours = 16;
  uint16_t segment = 0xB800;  // where the mode's memory starts
  uint8_t pages = 8;
  uint16_t page_bytes = 0x800;  // bytes from one page to the next
  uint8_t char_height = 8;      // scan lines per character cell of the BIOS font
};

// The mode's description, or nullptr for a mode number the display does not offer.
const VideoModeInfo* FindVideoMode(uint8_t mode);

}  // namespace pixrun
