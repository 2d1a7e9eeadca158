/*
 * Finds a character's shape by using its code as the index into the table for the wanted height;
 * callers get a pointer into that table, not a copy.
 */
#include "pixrun/machine/glyphs.h"

#include "pixrunglyphs14.h"
#include "pixrunglyphs16.h"
#include "pixrunglyphs8.h"

namespace pixrun {

const uint8_t* Glyph8x8(uint8_t code) {
  return kPixrunGlyphs8[code];
}
const uint8_t* Glyph8x14(uint8_t code) {
  return kPixrunGlyphs14[code];
}
const uint8_t* Glyph8x16(uint8_t code) {
  return kPixrunGlyphs16[code];
}

const uint8_t* GlyphForHeight(uint8_t code, int height) {
  if (height == 8) return Glyph8x8(code);
  if (height == 14) return Glyph8x14(code);
  return Glyph8x16(code);
}

}  // namespace pixrun
