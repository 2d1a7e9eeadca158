// Finding a text on a screen picture: the text drawn by the graphics library on a blank
// page must match the picture exactly within the text's box (the pixels of its colour are
// its strokes and nothing else), so a text in another font, place or colour, or with
// another character, does not pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "morv/gfx/graphics.h"

namespace gfx::testing {

struct TextLook {
  int font = kDefaultFont;
  int size = 1;
  HJustify horiz = HJustify::Left;
  VJustify vert = VJustify::Bottom;
};

// pixel(x, y) gives the picture's palette index at a screen point of the 640 x 350 screen.
inline bool ShowsText(const std::function<int(int x, int y)>& pixel, int x, int y,
                      std::string_view text, int colour, TextLook look = {}) {
  Graphics g;
  g.SetDetectedAdapter(host::Adapter::Vga);
  Driver driver = Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetGraphMode(kEgaHiMode);
  g.SetColor(15);
  g.SetTextStyle(look.font, TextDirection::Horizontal, look.size);
  g.SetTextJustify(look.horiz, look.vert);
  g.OutTextXY(x, y, text);
  const uint8_t* page = g.page_pixels(g.active_page());
  const auto stroke = [&](int px, int py) { return page[py * g.width() + px] != 0; };
  int x1 = g.width(), y1 = g.height(), x2 = -1, y2 = -1;
  for (int py = 0; py < g.height(); ++py) {
    for (int px = 0; px < g.width(); ++px) {
      if (!stroke(px, py)) continue;
      x1 = std::min(x1, px), y1 = std::min(y1, py), x2 = std::max(x2, px), y2 = std::max(y2, py);
    }
  }
  if (x2 < 0) return false;
  for (int py = y1; py <= y2; ++py) {
    for (int px = x1; px <= x2; ++px) {
      if (stroke(px, py) != (pixel(px, py) == colour)) return false;
    }
  }
  return true;
}

}  // namespace gfx::testing
