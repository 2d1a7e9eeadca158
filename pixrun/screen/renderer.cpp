/*
 * Turns the machine's video state into a picture of one palette index a pixel, with 16 RGB entries
 * beside it. Render redraws only when the video generation has changed, choosing the text, CGA or
 * EGA routine by the mode, and otherwise hands out the previous picture. Each routine sizes the
 * pixel buffer, fills all of it, and replaces the palette where the registers do not decide the
 * colours. The view points into the renderer's own buffer.
 */
#include "pixrun/screen/renderer.h"

#include <algorithm>
#include <cstring>

#include "pixrun/machine/glyphs.h"
#include "pixrun/screen/cell_colours.h"

namespace pixrun {

host::Rgb EgaColourToRgb(uint8_t colour) {
  // A channel is AAh for its primary bit plus 55h for its secondary one. Colour 20 has bits 2 and
  // 4 set, so red is AAh, green 55h and blue 0: brown.
  auto level = [colour](int primary_bit, int secondary_bit) {
    return uint8_t(((colour >> primary_bit) & 1) * 0xAA + ((colour >> secondary_bit) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

void ScreenRenderer::Resize(int width, int height) {
  // An unchanged size keeps the old pixels, which is enough because the drawing routines overwrite
  // them all.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.assign(size_t(width) * height, 0);
}

host::FrameView ScreenRenderer::Render() {
  if (machine_.video().VideoGeneration() != rendered_generation_) {
    rendered_generation_ = machine_.video().VideoGeneration();
    const VideoModeInfo& info = machine_.video().ModeInfo();
    // Filled before drawing, since the monochrome and CGA code overwrites entries.
    for (int i = 0; i < 16; ++i)
      palette_[i] = EgaColourToRgb(machine_.video().PaletteRegisters()[i]);
    // Tested before the segment, because colour text lies at B800h as well.
    if (info.text) {
      RenderText(info);
    } else if (info.segment == kColourTextSegment) {
      RenderCga(info);
    } else {
      RenderEga(info);
    }
  }
  host::FrameView view;
  view.width = width_;
  view.height = height_;
  view.stride = width_;
  view.pixels = pixels_.data();
  view.palette = palette_;
  return view;
}

void ScreenRenderer::RenderText(const VideoModeInfo& info) {
  bool mono = info.mode == 7;
  int cell_width = mono ? 9 : (info.columns == 40 ? 16 : 8);
  Resize(cell_width * info.columns, kCellHeight * info.rows);
  if (mono) {
    palette_ = {};
    palette_[7] = {0xAA, 0xAA, 0xAA};
    palette_[15] = {0xFF, 0xFF, 0xFF};
  }
  uint8_t page = machine_.video().ActivePage();
  CursorPosition cursor = machine_.video().GetCursorPosition(page);
  uint8_t cursor_start = machine_.video().CursorStartLine();
  uint8_t cursor_end = machine_.video().CursorEndLine() & 0x1F;
  // Bit 5 of the start line hides the cursor, and so does a start line past the end line, such as
  // 8 and 0.
  bool cursor_visible = !(cursor_start & 0x20) && (cursor_start & 0x1F) <= cursor_end;
  int char_height = std::max<int>(1, info.char_height);
  int cursor_first = (cursor_start & 0x1F) * kCellHeight / char_height;
  int cursor_last = std::min(kCellHeight - 1, (cursor_end + 1) * kCellHeight / char_height - 1);

  const uint8_t* memory = machine_.memory().data();
  for (int row = 0; row < info.rows; ++row) {
    for (int column = 0; column < info.columns; ++column) {
      uint32_t address = machine_.video().TextCellAddress(page, uint8_t(column), uint8_t(row));
      uint8_t code = memory[address];
      uint8_t attribute = memory[address + 1];
      CellColours colours = ColoursOfAttribute(attribute, mono);
      uint8_t foreground = colours.foreground;
      uint8_t background = colours.background;
      bool underline = colours.underline;
      const uint8_t* glyph = Glyph8x16(code);
      bool is_cursor = cursor_visible && cursor.column == column && cursor.row == row;
      for (int y = 0; y < kCellHeight; ++y) {
        uint8_t* out = &pixels_[size_t(row * kCellHeight + y) * width_ + column * cell_width];
        // The underline takes row 14, the last but one of the cell.
        bool solid = (is_cursor && y >= cursor_first && y <= cursor_last) ||
                     (underline && y == kCellHeight - 2);
        uint8_t bits = solid ? 0xFF : glyph[y];
        if (cell_width == 16) {
          for (int x = 0; x < 8; ++x) {
            uint8_t colour = (bits & (0x80 >> x)) ? foreground : background;
            out[2 * x] = out[2 * x + 1] = colour;
          }
        } else {
          for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
          if (cell_width == 9) {
            bool line_character = code >= 0xC0 && code <= 0xDF;
            // Cursor and underline rows run through the ninth column too, so they join up between
            // cells; other characters get a background gap there.
            out[8] = (line_character || solid) && (bits & 1) ? foreground : background;
          }
        }
      }
    }
  }
}

void ScreenRenderer::RenderCga(const VideoModeInfo& info) {
  Resize(info.width_px, info.height_px);
  const uint8_t* video = machine_.memory().data() + Linear(kColourTextSegment, 0);
  if (info.colours == 2) {
    // 640 x 200: one bit a pixel on black, in white until the colour service picks
    // another foreground.
    for (int i = 0; i < 16; ++i) palette_[i] = host::kEgaPalette[i];
    // Colour 0 would draw black on black, so it falls back to 15.
    uint8_t chosen = machine_.video().BorderColour() & 15;
    uint8_t foreground = chosen ? chosen : 15;
    for (int y = 0; y < info.height_px; ++y) {
      const uint8_t* line = video + (y & 1) * 0x2000 + (y >> 1) * 80;
      uint8_t* out = &pixels_[size_t(y) * width_];
      for (int x = 0; x < info.width_px; ++x) {
        out[x] = (line[x >> 3] & (0x80 >> (x & 7))) ? foreground : 0;
      }
    }
    return;
  }
  // 320 x 200: two bits a pixel; colour 0 is the background, 1 to 3 the palette.
  uint8_t border = machine_.video().BorderColour();
  // Bit 4 brightens colours 1 to 3 but not the background. A value of 11h with palette 1 gives 1,
  // 11, 13 and 15.
  uint8_t bright = (border & 0x10) ? 8 : 0;
  std::array<uint8_t, 4> colours = machine_.video().CgaPalette() == 0
                                       ? std::array<uint8_t, 4>{0, 2, 4, 6}
                                       : std::array<uint8_t, 4>{0, 3, 5, 7};
  colours[0] = border & 15;
  for (int i = 1; i < 4; ++i) colours[i] = uint8_t(colours[i] | bright);
  for (int i = 0; i < 16; ++i) palette_[i] = host::kEgaPalette[i];
  for (int y = 0; y < info.height_px; ++y) {
    const uint8_t* line = video + (y & 1) * 0x2000 + (y >> 1) * 80;
    uint8_t* out = &pixels_[size_t(y) * width_];
    for (int x = 0; x < info.width_px; ++x) {
      // The leftmost pixel of a byte is in its top two bits: shifts of 6, 4, 2 and 0.
      out[x] = colours[(line[x >> 2] >> (6 - 2 * (x & 3))) & 3];
    }
  }
}

// The EGA modes: each pixel's four plane bits index the palette registers; mode 0Fh has
// planes 0 and 2 only (video and intensity: off, grey, grey, white).
void ScreenRenderer::RenderEga(const VideoModeInfo& info) {
  Resize(info.width_px, info.height_px);
  const uint8_t* planes = machine_.video().EgaPlanes();
  // The modulo keeps the page number within those the mode has.
  uint32_t page_start = uint32_t(machine_.video().ActivePage() % info.pages) * info.page_bytes;
  int row_bytes = info.width_px / 8;
  bool mono = info.mode == 0x0F;
  if (mono) {
    palette_ = {};
    palette_[1] = palette_[4] = {0xAA, 0xAA, 0xAA};
    palette_[5] = {0xFF, 0xFF, 0xFF};
  }
  for (int y = 0; y < info.height_px; ++y) {
    uint8_t* out = &pixels_[size_t(y) * width_];
    uint32_t line = page_start + uint32_t(y) * row_bytes;
    for (int x = 0; x < info.width_px; ++x) {
      // Offsets wrap at 64 KB.
      uint32_t offset = (line + uint32_t(x >> 3)) & 0xFFFF;
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        // Plane p supplies bit p of the colour, so a pixel set in planes 0 and 2 is colour 5.
        if (planes[plane * VideoBios::kEgaPlaneBytes + offset] & bit) colour |= uint8_t(1 << plane);
      }
      // The mask leaves 0, 1, 4 or 5, the entries given their greys and white above, with 0 black.
      out[x] = mono ? uint8_t(colour & 5) : colour;
    }
  }
}

}  // namespace pixrun
