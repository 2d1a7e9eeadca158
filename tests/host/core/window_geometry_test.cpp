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

TEST(LargestWholeScale, TheBiggestWindowThatFitsTheDesktopWithItsTitleBar) {
  struct Case {
    int desktop_w, desktop_h, base_w, base_h, scale;
  };
  const Case cases[] = {
      {1280, 1024, 640, 480, 2},  // 1280 x 960 and a title bar fit exactly across
      {1920, 1080, 640, 480, 2}, {1920, 1048, 640, 480, 2},  // a desktop with a panel
      {2560, 1440, 640, 480, 2},                             // 3 would need 1440 plus the title bar
      {2560, 1600, 640, 480, 3}, {3840, 2160, 640, 480, 4}, {1280, 990, 640, 480, 1},
      {1279, 1024, 640, 480, 1}, {320, 200, 640, 480, 1},    // smaller than the picture: still 1
      {1920, 1080, 720, 540, 1}, {2560, 1440, 720, 540, 2},  // the 720-pixel screen
      {1920, 1080, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktop_w << "x" << c.desktop_h << " base " << c.base_w);
    EXPECT_EQ(LargestWholeScale(c.desktop_w, c.desktop_h, c.base_w, c.base_h, 32), c.scale);
  }
}

TEST(SharpScaleFactors, TheSmallestWholeFactorThatReachesTheShownSize) {
  struct Case {
    int shown_w, shown_h;
    WholeFactors factors;
  };
  // 640 x 350 at 4 : 3.
  const Case cases[] = {
      {640, 480, {1, 2}},  // across exact; down 480 / 350: enlarge twice, shrink a little
      {1280, 960, {2, 3}},  {1920, 1440, {3, 5}},
      {2560, 1920, {4, 6}}, {1280, 700, {2, 2}},  // whole in both directions: no smoothing at all
      {641, 351, {2, 2}},                         // just above a whole size
      {320, 240, {1, 1}},                         // smaller than the picture: never below 1
      {8000, 8000, {8, 8}},                       // at most the cap
      {0, -5, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown_w << "x" << c.shown_h);
    EXPECT_EQ(SharpScaleFactors(640, 350, c.shown_w, c.shown_h, 8), c.factors);
  }
  // The smooth step only ever shrinks, by less than one enlarged pixel per picture pixel.
  for (int shown_h = 350; shown_h <= 2800; ++shown_h) {
    const int factor = SharpScaleFactors(640, 350, 640, shown_h, 8).y;
    EXPECT_GE(factor * 350, shown_h);
    EXPECT_LT((factor - 1) * 350, shown_h);
  }
}

}  // namespace
}  // namespace host
