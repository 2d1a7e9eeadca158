/*
 * Draws proportional glyphs dot by dot on the video service while TextScreen holds a font, and
 * moves a cursor that then counts pixels, not cells. Selecting a font reads its header once and
 * may convert the cursor to pixels; leaving it can convert back. A written glyph is found by a
 * fixed stride, goes to a new line first if it does not fit, then is drawn and the cursor
 * advanced. Erasing and the cursor display draw in exclusive-or. Writing, erasing and toggling
 * need a selected font.
 */
#include "pixrun/screen/font_output.h"

#include <algorithm>
#include <span>

namespace pixrun {
namespace {

constexpr uint8_t kExclusiveOr = 0x80;
constexpr int kFirstGlyph = 32;
constexpr int kHeaderBytes = 32;
constexpr int16_t kFontCursorShape = 127;

// A byte of the font, 0 beyond its string (glyph data is not checked against it).
uint8_t FontByte(std::span<const uint8_t> bytes, size_t at) {
  return at < bytes.size() ? bytes[at] : 0;
}

// Needs a code of 32 or more. With 2 bytes a row and 8 rows a glyph takes 17 bytes, so code 65
// starts at 32 + 33 * 17 = 593.
size_t GlyphStart(const GraphicsFont& font, int code) {
  return size_t(kHeaderBytes) + size_t(code - kFirstGlyph) * size_t(font.glyph_bytes);
}

int GlyphWidth(const GraphicsFont& font, std::span<const uint8_t> bytes, int code) {
  return FontByte(bytes, GlyphStart(font, code));
}

// Draws the glyph of `code` (32 to 127) with its top-left pixel at (x, y); `extra` is OR-ed
// into every colour.
void DrawGlyph(TextScreen& screen, const GraphicsFont& font, int code, int x, int y,
               uint8_t extra) {
  std::span<const uint8_t> bytes = font.bytes();
  size_t at = GlyphStart(font, code) + 1;
  VideoBios& video = screen.machine().video();
  for (int row = 0; row < font.rows; ++row) {
    for (int b = 0; b < font.bytes_per_row; ++b) {
      uint8_t pixels = FontByte(bytes, at++);
      for (int p = 0; p < 4; ++p) {
        // Takes the leftmost pixel first: byte 1Bh gives 0, 1, 2, 3. Pixels of 0 are skipped, so
        // the picture behind them stays.
        int value = (pixels >> (6 - 2 * p)) & 3;
        if (value) video.WriteDot(x + 4 * b + p, y + row, uint8_t(font.colours[value] | extra));
      }
    }
  }
}

void NewLine(TextScreen& screen, const GraphicsFont& font) {
  ScreenState& s = screen.state();
  int h = FontCellHeight(s);
  s.cursor_column = int16_t(s.left * 8);
  s.cursor_row = int16_t(s.cursor_row + font.line_height);
  // Held by modifier H the window does not scroll, and the cursor stays where it is.
  while (!screen.hold_scroll && s.cursor_row > (s.bottom + 1) * h - 1 - font.line_height) {
    screen.machine().video().ScrollUp(
        1, 0, uint8_t(std::clamp<int>(s.top, 0, 255)), uint8_t(std::clamp<int>(s.left, 0, 255)),
        uint8_t(std::clamp<int>(s.bottom, 0, 255)), uint8_t(std::clamp<int>(s.right, 0, 255)));
    // The picture went up one cell, so the cursor follows. With bottom 24 and cell and line height
    // 8 the limit is 191: row 192 scrolls once and becomes 184.
    s.cursor_row = int16_t(s.cursor_row - h);
  }
}

}  // namespace

int FontCellHeight(const ScreenState& s) {
  return s.mode == 16 ? 14 : 8;
}

void SelectFont(TextScreen& screen, ByteSource bytes, const std::array<int, 3>& colours) {
  bool had_font = screen.font.has_value();
  std::span<const uint8_t> header = bytes();
  GraphicsFont font;
  font.line_height = FontByte(header, 3);
  font.bytes_per_row = FontByte(header, 4) & 7;
  font.rows = FontByte(header, 5) & 31;
  font.glyph_bytes = font.bytes_per_row * font.rows + 1;
  for (int i = 0; i < 3; ++i) font.colours[size_t(i + 1)] = uint8_t(colours[size_t(i)]);
  font.bytes = std::move(bytes);
  screen.font_steps.column = FontByte(header, 2) & 31;
  screen.font_steps.row = FontByte(header, 3) & 31;
  screen.font = std::move(font);
  ScreenState& s = screen.state();
  s.cursor_shape = kFontCursorShape;
  // From one font to another the cursor is already in pixels. Otherwise cell (10, 5) in mode 16
  // becomes pixel (80, 70).
  if (!had_font) {
    s.cursor_column = int16_t(s.cursor_column * 8);
    s.cursor_row = int16_t(s.cursor_row * FontCellHeight(s));
  }
}

void LeaveFont(TextScreen& screen, bool to_cells) {
  // The font must go first: SetCursor does not reach the BIOS while one is set.
  screen.font.reset();
  if (!to_cells) return;
  ScreenState& s = screen.state();
  screen.SetCursor(s.cursor_column / 8, s.cursor_row / FontCellHeight(s));
}

void WriteFontChar(TextScreen& screen, uint8_t code) {
  const GraphicsFont& font = *screen.font;
  ScreenState& s = screen.state();
  // Controls repeat in the upper half too: 141 acts as 13, a new line.
  int c = code % 128;
  if (c >= kFirstGlyph) {
    int width = GlyphWidth(font, font.bytes(), c);
    if (s.cursor_column + width > s.right * 8) NewLine(screen, font);
    DrawGlyph(screen, font, c, s.cursor_column, s.cursor_row, uint8_t(s.xor_bit));
    s.cursor_column = int16_t(s.cursor_column + width);
    return;
  }
  switch (c) {
    case kCharNewLine:
      NewLine(screen, font);
      break;
    case kCharClearWindow:
      screen.machine().video().ScrollUp(
          0, 0, uint8_t(std::clamp<int>(s.top, 0, 255)), uint8_t(std::clamp<int>(s.left, 0, 255)),
          uint8_t(std::clamp<int>(s.bottom, 0, 255)), uint8_t(std::clamp<int>(s.right, 0, 255)));
      [[fallthrough]];
    case kCharHome:
      // Eight pixels a row here, in every mode (the new line and TS g use the cell height).
      s.cursor_column = int16_t(s.left * 8);
      s.cursor_row = int16_t(s.top * 8);
      break;
    default:
      break;
  }
}

void EraseFontChar(TextScreen& screen, uint8_t code) {
  const GraphicsFont& font = *screen.font;
  ScreenState& s = screen.state();
  int c = code % 128;
  if (s.cursor_column <= s.left * 8 || c < kFirstGlyph) return;
  s.cursor_column = int16_t(s.cursor_column - GlyphWidth(font, font.bytes(), c));
  // Exclusive-or with the same colour gives 0, so a glyph written plainly turns to colour 0, while
  // one written in exclusive-or gives back what was behind it.
  DrawGlyph(screen, font, c, s.cursor_column, s.cursor_row, kExclusiveOr);
}

void ToggleFontCursor(TextScreen& screen) {
  const ScreenState& s = screen.state();
  if (s.cursor_shape <= 32 || s.cursor_shape > 127) return;
  DrawGlyph(screen, *screen.font, s.cursor_shape, s.cursor_column, s.cursor_row, kExclusiveOr);
}

}  // namespace pixrun
