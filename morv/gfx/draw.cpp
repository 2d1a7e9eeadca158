// Lines, rectangles, circles, bars and single pixels.
#include <cmath>
#include <cstdlib>

#include "morv/gfx/state.h"

namespace gfx {
namespace {

void StyledLine(Graphics::State& s, int x1, int y1, int x2, int y2) {
  s.PlotLine(x1, y1, x2, y2, s.line.pattern, s.line.thickness == kThickWidth, s.Stored(s.color));
}

// A 1-pixel rectangle outline at absolute coordinates in the line pattern.
void ThinRect(Graphics::State& s, int x1, int y1, int x2, int y2) {
  const int thickness = s.line.thickness;
  s.line.thickness = kNormWidth;
  StyledLine(s, x1, y1, x2, y1);
  StyledLine(s, x2, y1, x2, y2);
  StyledLine(s, x2, y2, x1, y2);
  StyledLine(s, x1, y2, x1, y1);
  s.line.thickness = thickness;
}

// Vertical radius of a circle: the pixels of 640 x 350 (and 720 x 348) are taller than
// wide on a 4 : 3 monitor, so the vertical radius is scaled by
// (4 * height) / (3 * width) = 0.73 (0.64 on Hercules) for the circle to look round.
int VerticalRadius(const Graphics::State& s, int radius) {
  return static_cast<int>(std::lround(radius * (4.0 * s.height) / (3.0 * s.width)));
}

}  // namespace

void Graphics::State::PlotLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick,
                               uint8_t c) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool x_major = dx >= -dy;
  int err = dx + dy;
  int step = 0;
  while (true) {
    if ((pattern >> (15 - (step & 15))) & 1) {
      if (!thick) {
        Plot(x1, y1, c);
      } else if (x_major) {
        for (int k = -1; k <= 1; ++k) Plot(x1, y1 + k, c);
      } else {
        for (int k = -1; k <= 1; ++k) Plot(x1 + k, y1, c);
      }
    }
    ++step;
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  State& s = *state_;
  if (!s.Ready()) return;
  StyledLine(s, s.view.x1 + x1, s.view.y1 + y1, s.view.x1 + x2, s.view.y1 + y2);
}

void Graphics::LineTo(int x, int y) {
  State& s = *state_;
  if (!s.Ready()) return;
  Line(s.pen_x, s.pen_y, x, y);
  s.pen_x = x;
  s.pen_y = y;
}

void Graphics::LineRel(int dx, int dy) {
  State& s = *state_;
  if (!s.Ready()) return;
  LineTo(s.pen_x + dx, s.pen_y + dy);
}

void Graphics::MoveTo(int x, int y) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.pen_x = x;
  s.pen_y = y;
}

void Graphics::MoveRel(int dx, int dy) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.pen_x += dx;
  s.pen_y += dy;
}

int Graphics::GetX() const {
  return state_->pen_x;
}
int Graphics::GetY() const {
  return state_->pen_y;
}

// A 3-pixel rectangle keeps its outer edges on the given corners and grows inwards,
// so a frame drawn on a rectangle covers exactly its outermost 3 pixels.
void Graphics::Rectangle(int x1, int y1, int x2, int y2) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 += s.view.x1;
  x2 += s.view.x1;
  y1 += s.view.y1;
  y2 += s.view.y1;
  const int rings = s.line.thickness == kThickWidth ? 3 : 1;
  for (int i = 0; i < rings && x1 + i <= x2 - i && y1 + i <= y2 - i; ++i)
    ThinRect(s, x1 + i, y1 + i, x2 - i, y2 - i);
}

// An ellipse outline with horizontal radius r and the vertical radius of VerticalRadius,
// plotted column by column and row by row so that it has no gaps. Radius 0 is a pixel,
// radius 1 a 3 x 3 dot (small circles are markers, drawn as dots).
void Graphics::Circle(int x, int y, int radius) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (radius < 0) return;
  const int cx = s.view.x1 + x, cy = s.view.y1 + y;
  const uint8_t c = s.Stored(s.color);
  const bool thick = s.line.thickness == kThickWidth;
  auto plot = [&](int px, int py) {
    s.Plot(px, py, c);
    if (thick) {
      s.Plot(px - 1, py, c);
      s.Plot(px + 1, py, c);
      s.Plot(px, py - 1, c);
      s.Plot(px, py + 1, c);
    }
  };
  const int rx = radius;
  const int ry = std::max(radius > 0 ? 1 : 0, VerticalRadius(s, radius));
  if (radius <= 1) {
    for (int dy = -ry; dy <= ry; ++dy)
      for (int dx = -rx; dx <= rx; ++dx) plot(cx + dx, cy + dy);
    return;
  }
  for (int dx = 0; dx <= rx; ++dx) {
    const double t = 1.0 - (double(dx) * dx) / (double(rx) * rx);
    const int dy = static_cast<int>(std::lround(ry * std::sqrt(std::max(0.0, t))));
    plot(cx + dx, cy + dy);
    plot(cx - dx, cy + dy);
    plot(cx + dx, cy - dy);
    plot(cx - dx, cy - dy);
  }
  for (int dy = 0; dy <= ry; ++dy) {
    const double t = 1.0 - (double(dy) * dy) / (double(ry) * ry);
    const int dx = static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0, t))));
    plot(cx + dx, cy + dy);
    plot(cx - dx, cy + dy);
    plot(cx + dx, cy - dy);
    plot(cx - dx, cy - dy);
  }
}

void Graphics::Bar(int x1, int y1, int x2, int y2) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.FillRect(s.view.x1 + x1, s.view.y1 + y1, s.view.x1 + x2, s.view.y1 + y2);
}

// The face is filled in the fill style and outlined; with a depth the right side (and
// the top when asked) are drawn as outlines, the back edge offset by
// (depth, -depth * 3 / 4).
void Graphics::Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  const int rise = depth * 3 / 4;
  Line(x2, y1, x2 + depth, y1 - rise);
  Line(x2 + depth, y1 - rise, x2 + depth, y2 - rise);
  Line(x2, y2, x2 + depth, y2 - rise);
  if (top) {
    Line(x1, y1, x1 + depth, y1 - rise);
    Line(x1 + depth, y1 - rise, x2 + depth, y1 - rise);
  }
}

void Graphics::PutPixel(int x, int y, int color) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.Plot(s.view.x1 + x, s.view.y1 + y, s.Stored(color));
}

// Reads through the viewport origin; only the screen edges limit it (a pixel off the
// screen reads as 0).
int Graphics::GetPixel(int x, int y) const {
  State& s = *state_;
  if (!s.Ready()) return 0;
  const int ax = s.view.x1 + x, ay = s.view.y1 + y;
  if (ax < 0 || ay < 0 || ax >= s.width || ay >= s.height) return 0;
  return s.pages[s.active][static_cast<size_t>(ay) * s.width + ax];
}

}  // namespace gfx
