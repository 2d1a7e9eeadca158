// Whether a picture shows a text exactly as the graphics library draws it: the text is
// drawn here on a page of its own, and every pixel of its box must be in the text's colour
// where a stroke is and in another colour where none is.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "morv/gfx/graphics.h"

namespace gfx::testing {

// Where a text is drawn: the viewport's origin, the point, the font and justification.
struct TextPlace {
  int view_x = 0, view_y = 0;
  int x = 0, y = 0;
  int font = kSmallFont;  // the Small font at size 4, the default font at size 1
  HJustify h = HJustify::Right;
  VJustify v = VJustify::Bottom;
};

// `pixel(x, y)` reads the picture's colour index at screen pixel (x, y).
inline ::testing::AssertionResult ShowsDrawnText(const std::function<int(int, int)>& pixel,
                                                 const TextPlace& place, const std::string& text,
                                                 int colour) {
  Graphics g;
  g.SetDetectedAdapter(host::Adapter::Vga);
  Driver driver = Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetViewPort(place.view_x, place.view_y, g.GetMaxX(), g.GetMaxY(), false);
  g.SetTextStyle(place.font, TextDirection::Horizontal, place.font == kSmallFont ? 4 : 1);
  g.SetTextJustify(place.h, place.v);
  g.SetColor(kWhite);
  g.OutTextXY(place.x, place.y, text);
  const uint8_t* page = g.page_pixels(0);
  int x1 = g.width(), y1 = g.height(), x2 = -1, y2 = -1;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      if (page[y * g.width() + x] == 0) continue;
      x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
  }
  if (x2 < 0) return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const bool stroke = page[y * g.width() + x] != 0;
      if (stroke != (pixel(x, y) == colour)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" is not shown in colour " << colour << ": pixel (" << x << ", "
               << y << ") is " << pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace gfx::testing
