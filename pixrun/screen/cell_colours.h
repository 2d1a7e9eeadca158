// The colours a text cell's attribute shows: low 4 bits foreground, high 4 bits
// background (bit 7 a bright background, no blinking); on the monochrome display (mode 7)
// only normal, bright, reverse, underlined and invisible exist.
#pragma once

#include <cstdint>

namespace pixrun {

struct CellColours {
  uint8_t foreground = 7;  // colour number 0..15
  uint8_t background = 0;
  bool underline = false;
};

CellColours ColoursOfAttribute(uint8_t attribute, bool monochrome);

}  // namespace pixrun
