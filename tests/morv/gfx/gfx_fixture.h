// A started graphics context and helpers to look at its pages.
#pragma once

#include <gtest/gtest.h>

#include <climits>

#include "morv/gfx/graphics.h"

namespace gfx::testing {

struct Box {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  bool empty() const { return x1 > x2; }
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  if (b.empty()) return out << "(empty)";
  return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

class GfxTest : public ::testing::Test {
 protected:
  void Start(host::Adapter adapter = host::Adapter::Vga) {
    g = Graphics();
    g.SetDetectedAdapter(adapter);
    Driver driver = Driver::Detect;
    int mode = 0;
    g.InitGraph(driver, mode, "");
    ASSERT_EQ(g.GraphResult(), kGrOk);
    if (adapter != host::Adapter::Hercules) g.SetGraphMode(kEgaHiMode);
    ASSERT_EQ(g.GraphResult(), kGrOk);
  }
  void SetUp() override { Start(); }

  // Absolute pixel of a page.
  int At(int x, int y, int page = -1) const {
    if (page < 0) page = g.active_page();
    return g.page_pixels(page)[y * g.width() + x];
  }

  // The bounding box of the pixels of a page that differ from `background`.
  Box Inked(int background = 0, int page = -1) const {
    Box b;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x)
        if (At(x, y, page) != background) {
          b.x1 = std::min(b.x1, x);
          b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x);
          b.y2 = std::max(b.y2, y);
        }
    return b;
  }

  // Pixels that differ from `background`, in the whole page or in a box of it.
  int CountInked(int background = 0, int page = -1, Box within = {}) const {
    if (within.empty()) within = Box{0, 0, g.width() - 1, g.height() - 1};
    int n = 0;
    for (int y = within.y1; y <= within.y2; ++y)
      for (int x = within.x1; x <= within.x2; ++x) n += At(x, y, page) != background;
    return n;
  }

  std::vector<uint8_t> Snapshot(int page = -1) const {
    if (page < 0) page = g.active_page();
    const uint8_t* p = g.page_pixels(page);
    return std::vector<uint8_t>(p, p + g.width() * g.height());
  }

  Graphics g;
};

}  // namespace gfx::testing
