// Text through a graphics font (NS): proportional glyphs of up to four colours drawn with
// the BIOS dot service at a cursor kept in pixels, wrapping at the window's right edge.
//
// A font is a string of bytes: 0 the mark "f"; 2 the column step and 3 the line height
// (its low 5 bits the row step) of TS g; 4 bytes per glyph row (low 3 bits); 5 glyph rows
// (low 5 bits); from 32 on the glyphs of characters 32 to 127, each its advance width in
// pixels and then its rows, two bits a pixel, the leftmost in the high bits (0 is
// transparent, 1 to 3 the colour map).
#pragma once

#include <array>
#include <cstdint>

#include "pixrun/screen/text_output.h"

namespace pixrun {

// Pixel rows of a character cell when a graphics font has the output: 14 in mode 16.
int FontCellHeight(const ScreenState& s);

// Selects `bytes` as the font with colour map entries 1 to 3 (the cursor shape becomes
// 127; a cursor in cells goes to pixels).
void SelectFont(TextScreen& screen, ByteSource bytes, const std::array<int, 3>& colours);
// No font; with `to_cells` the cursor goes back to the cell that holds it and is re-set.
void LeaveFont(TextScreen& screen, bool to_cells);

// The write-character routine while a font is selected: code modulo 128; 32 and above a
// glyph, 13 a new line, 12 a blank window, 14 home, other controls nothing.
void WriteFontChar(TextScreen& screen, uint8_t code);
// Takes back the glyph of `code` left of the cursor (backspace in an answer).
void EraseFontChar(TextScreen& screen, uint8_t code);
// The font's cursor: the glyph of the cursor shape (none for 32 or less), drawn and
// removed by exclusive-or.
void ToggleFontCursor(TextScreen& screen);

}  // namespace pixrun
