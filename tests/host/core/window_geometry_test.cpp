#include "host/window_geometry.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(FitRect, KeepsTheShapeWithBarsOnTheLongSide) {
  EXPECT_EQ(FitRect(640, 480, 4, 3), (PixelRect{0, 0, 640, 480}));
  EXPECT_EQ(FitRect(1000, 480, 4, 3), (PixelRect{180, 0, 640, 480}));  // bars left and right
  EXPECT_EQ(FitRect(640, 800, 4, 3), (PixelRect{0, 160, 640, 480}));   // bars above and below
  EXPECT_EQ(FitRect(100, 100, 0, 0), (PixelRect{0, 0, 100, 100}));     // no shape: square
}

TEST(WindowToFrame, MapsAStretchedPictureBackToItsPixels) {
  // 640 x 350 shown as 1280 x 960 (twice as wide, 960/350 as high), with bars of 100.
  const PixelRect shown{100, 0, 1280, 960};
  struct Case {
    int x, y, frame_x, frame_y;
  };
  const Case cases[] = {
      {100, 0, 0, 0},        {101, 2, 0, 0},        {102, 3, 1, 1},  // 3 * 350 / 960 = 1
      {1379, 959, 639, 349}, {740, 480, 320, 175},  {0, 0, 0, 0},
      {99, 500, 0, 182},  // on the left bar: clamped to column 0
      {2000, -50, 639, 0},   {1380, 960, 639, 349},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int fx = -1, fy = -1;
    WindowToFrame(c.x, c.y, shown, 640, 350, fx, fy);
    EXPECT_EQ(fx, c.frame_x);
    EXPECT_EQ(fy, c.frame_y);
  }
}

}  // namespace
}  // namespace host
