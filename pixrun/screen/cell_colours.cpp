/*
 * Splits an attribute byte into colours, then overrides them for monochrome.
 */
#include "pixrun/screen/cell_colours.h"

namespace pixrun {

CellColours ColoursOfAttribute(uint8_t attribute, bool monochrome) {
  CellColours colours{uint8_t(attribute & 15), uint8_t(attribute >> 4), false};
  if (!monochrome) return colours;
  // Mask 0x77 ignores bits 3 and 7, so 0xF8 also counts as reverse.
  if ((attribute & 0x77) == 0x70) return {0, 7, false};  // reverse
  if ((attribute & 0x77) == 0) return {0, 0, false};     // invisible
  return {uint8_t((attribute & 8) ? 15 : 7), 0, (attribute & 7) == 1};
}

}  // namespace pixrun
