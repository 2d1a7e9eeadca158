// Lines, rectangles, bars and circles, pixel by pixel where the screens rely on it.
#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

TEST_F(GfxTest, ThinRectangleIsItsOutlineOnly) {
  g.SetColor(14);
  g.Rectangle(10, 20, 30, 26);
  for (int y = 15; y < 32; ++y)
    for (int x = 5; x < 36; ++x) {
      const bool inside = x >= 10 && x <= 30 && y >= 20 && y <= 26;
      const bool edge = inside && (x == 10 || x == 30 || y == 20 || y == 26);
      ASSERT_EQ(At(x, y), edge ? 14 : 0) << x << "," << y;
    }
}

TEST_F(GfxTest, ThickRectangleKeepsItsOuterEdgesAndGrowsInwards) {
  // The frame of a highlighted area covers the area rectangle's outer 3 pixels.
  g.SetColor(11);
  g.SetLineStyle(LineStyle::Solid, 0, kThickWidth);
  g.Rectangle(4, 4, 185, 239);
  for (int y = 0; y < 245; ++y)
    for (int x = 0; x < 190; ++x) {
      const bool inside = x >= 4 && x <= 185 && y >= 4 && y <= 239;
      const bool frame = inside && (x <= 6 || x >= 183 || y <= 6 || y >= 237);
      ASSERT_EQ(At(x, y), frame ? 11 : 0) << x << "," << y;
    }
  // The screen border stays on the screen: 3 pixels at every edge.
  g.ClearDevice();
  g.SetColor(15);
  g.Rectangle(0, 0, g.GetMaxX(), g.GetMaxY());
  EXPECT_EQ(At(2, 100), 15);
  EXPECT_EQ(At(3, 100), 0);
  EXPECT_EQ(At(637, 100), 15);
  EXPECT_EQ(At(636, 100), 0);
  EXPECT_EQ(At(100, 347), 15);
  EXPECT_EQ(At(100, 346), 0);
}

TEST_F(GfxTest, LinesIncludeBothEndsAndThickLinesAreThreeWideAcross) {
  g.SetColor(15);
  g.Line(10, 10, 20, 13);
  EXPECT_EQ(At(10, 10), 15);
  EXPECT_EQ(At(20, 13), 15);
  EXPECT_EQ(CountInked(), 11);  // one pixel per column of an x-major line
  g.ClearDevice();
  g.SetLineStyle(LineStyle::Solid, 0, kThickWidth);
  g.Line(100, 50, 100, 60);  // vertical: widened sideways
  EXPECT_EQ(Inked(), (Box{99, 50, 101, 60}));
  g.ClearDevice();
  g.Line(100, 50, 110, 50);  // horizontal: widened up and down
  EXPECT_EQ(Inked(), (Box{100, 49, 110, 51}));
}

TEST_F(GfxTest, DottedLineLeavesGaps) {
  g.SetColor(15);
  g.SetLineStyle(LineStyle::Dotted, 0, kNormWidth);
  g.Line(0, 0, 31, 0);
  const int lit = CountInked();
  EXPECT_GT(lit, 4);
  EXPECT_LT(lit, 32);
}

TEST_F(GfxTest, BarFillsWithoutOutline) {
  g.SetColor(14);
  g.SetFillStyle(kSolidFill, 3);
  g.Bar(20, 30, 59, 64);
  EXPECT_EQ(Inked(), (Box{20, 30, 59, 64}));
  EXPECT_EQ(At(20, 30), 3) << "no outline in the drawing colour";
}

TEST_F(GfxTest, FlatBar3DIsAFilledBoxWithItsOutline) {
  g.SetColor(14);
  g.SetFillStyle(kSolidFill, 1);
  g.Bar3D(8, 244, 181, 338, 0, false);
  EXPECT_EQ(Inked(), (Box{8, 244, 181, 338}));
  EXPECT_EQ(At(8, 300), 14);
  EXPECT_EQ(At(181, 244), 14);
  EXPECT_EQ(At(100, 300), 1);
}

TEST_F(GfxTest, DeepBar3DDrawsTheSideAndTheTopWhenAsked) {
  // A box of the sample-design population: depth 8, back edge 6 pixels up.
  g.SetColor(7);
  g.SetFillStyle(kSolidFill, 3);
  g.Bar3D(20, 25, 59, 59, 8, true);
  EXPECT_EQ(Inked(), (Box{20, 19, 67, 59}));
  EXPECT_EQ(At(67, 19), 7);  // back top corner
  EXPECT_EQ(At(28, 19), 7);  // top left back corner
  EXPECT_EQ(At(67, 53), 7);  // back bottom corner

  g.ClearDevice();
  g.Bar3D(20, 25, 59, 59, 8, false);
  EXPECT_EQ(At(28, 19), 0) << "no top";
  EXPECT_EQ(At(67, 40), 7) << "the side is still there";
}

TEST_F(GfxTest, CircleIsCorrectedForThePixelAspect) {
  g.SetColor(15);
  g.Circle(320, 175, 40);
  const Box b = Inked();
  EXPECT_EQ(b.x1, 280);
  EXPECT_EQ(b.x2, 360);
  // 40 * (4 * 350) / (3 * 640) = 29.2 pixels high each way.
  EXPECT_EQ(b.y1, 175 - 29);
  EXPECT_EQ(b.y2, 175 + 29);
  EXPECT_EQ(At(320, 175), 0) << "an outline";
}

TEST_F(GfxTest, SmallCirclesOfRadiusOneToThreeMakeASolidMarkerDot) {
  g.SetColor(15);
  for (int r = 1; r <= 3; ++r) g.Circle(50, 50, r);
  EXPECT_EQ(Inked(), (Box{47, 48, 53, 52}));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(At(50 + dx, 50 + dy), 15) << dx << "," << dy;
  // Erasing in the reverse order leaves nothing.
  g.SetColor(0);
  for (int r = 3; r >= 1; --r) g.Circle(50, 50, r);
  EXPECT_EQ(CountInked(), 0);
}

TEST_F(GfxTest, PixelsAreViewportRelative) {
  g.SetViewPort(100, 50, 300, 200, true);
  g.PutPixel(5, 6, 9);
  EXPECT_EQ(At(105, 56), 9);
  EXPECT_EQ(g.GetPixel(5, 6), 9);
  EXPECT_EQ(g.GetPixel(-100, -50), 0);
  EXPECT_EQ(g.GetPixel(-200, 0), 0) << "off the screen";
}

}  // namespace
}  // namespace gfx::testing
