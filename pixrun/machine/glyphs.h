// The character shapes of the emulated video ROMs, code page 437: 8 x 8 (CGA modes, and
// characters 0 to 127 at F000:FA6E), 8 x 14 (EGA, mode 7 and the 350-line modes) and
// 8 x 16 (VGA text). One byte per pixel row, bit 7 leftmost.
#pragma once

#include <cstdint>

namespace pixrun {

const uint8_t* Glyph8x8(uint8_t code);   // 8 rows
const uint8_t* Glyph8x14(uint8_t code);  // 14 rows
const uint8_t* Glyph8x16(uint8_t code);  // 16 rows
// The glyph of `code` for a cell `height` rows high (8, 14 or 16; others give 16).
const uint8_t* GlyphForHeight(uint8_t code, int height);

}  // namespace pixrun
