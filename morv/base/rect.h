// A rectangle of screen pixels, edges included: the screen areas, the menu items and hot
// spots, the form fields, the mouse window and the boxes' buttons all use it.
#pragma once

namespace morv {

struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool operator==(const Rect&) const = default;
};

}  // namespace morv
