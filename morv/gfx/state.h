// Internal state of the graphics library, shared by its source files.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "morv/gfx/graphics.h"

namespace gfx {

struct Graphics::State {
  host::Adapter detected = host::Adapter::Vga;
  bool initialized = false;
  Driver driver = Driver::Detect;
  int mode = 0;
  int width = 640;
  int height = 350;
  bool two_colour = false;  // Hercules: a pixel is off (0) or on (stored as 15)
  std::array<std::vector<uint8_t>, 2> pages;
  int active = 0;
  int visual = 0;
  int error = kGrOk;

  ViewPort view;
  int clip_x1 = 0, clip_y1 = 0, clip_x2 = 639, clip_y2 = 349;  // absolute, inclusive
  int color = 15;
  int bk_color = 0;
  LineSettings line;
  FillSettings fill;
  TextSettings text;
  int pen_x = 0, pen_y = 0;  // viewport-relative

  // False (and kGrNoInitGraph as the last error) before InitGraph.
  bool Ready() {
    if (initialized) return true;
    error = kGrNoInitGraph;
    return false;
  }

  // The index a colour is stored as: 0..15, or 0 / 15 on the two-colour screen.
  uint8_t Stored(int color_index) const {
    if (two_colour) return color_index != 0 ? 15 : 0;
    return static_cast<uint8_t>(color_index & 15);
  }

  uint8_t* Active() { return pages[active].data(); }

  void UpdateClip() {
    if (view.clip) {
      clip_x1 = std::max(view.x1, 0);
      clip_y1 = std::max(view.y1, 0);
      clip_x2 = std::min(view.x2, width - 1);
      clip_y2 = std::min(view.y2, height - 1);
    } else {
      clip_x1 = 0;
      clip_y1 = 0;
      clip_x2 = width - 1;
      clip_y2 = height - 1;
    }
  }

  bool InClip(int ax, int ay) const {
    return ax >= clip_x1 && ax <= clip_x2 && ay >= clip_y1 && ay <= clip_y2;
  }

  // One pixel at absolute coordinates, clipped; `stored` is already a stored index.
  void Plot(int ax, int ay, uint8_t stored) {
    if (InClip(ax, ay)) pages[active][static_cast<size_t>(ay) * width + ax] = stored;
  }

  // Whether the fill pattern sets the pixel at absolute (ax, ay): patterns are aligned
  // to the screen, not to the shape.
  bool PatternBit(int ax, int ay) const;

  // A Bresenham line between absolute points, both ends included, in `pattern` (bit 15
  // first); a thick line is 3 pixels wide across its main direction.
  void PlotLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick, uint8_t stored);

  // Fills the absolute rectangle (inclusive, any order) in the fill style, clipped.
  void FillRect(int ax1, int ay1, int ax2, int ay2);

  // Resets every setting to its start value and clears both pages (InitGraph and
  // SetGraphMode).
  void Reset();
};

// The 8 x 8 bit patterns of the fill styles kLineFill .. kCloseDotFill (index = style).
const std::array<uint8_t, 8>& FillPatternBits(int style);

}  // namespace gfx
