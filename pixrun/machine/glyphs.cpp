#include "pixrun/machine/glyphs.h"

#if __has_include("pixrunglyphs8.h")
#include "pixrunglyphs14.h"
#include "pixrunglyphs16.h"
#include "pixrunglyphs8.h"
#define PIXRUN_HAVE_GLYPHS 1
#endif

namespace pixrun {

#ifndef PIXRUN_HAVE_GLYPHS
// Built without the font generator: every character is blank.
namespace {
const uint8_t kPixrunGlyphs8[256][8] = {};
const uint8_t kPixrunGlyphs14[256][14] = {};
const uint8_t kPixrunGlyphs16[256][16] = {};
}  // namespace
#endif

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
