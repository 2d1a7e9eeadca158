// Fill styles: solid, empty and the 8 x 8 patterns aligned to the screen.
#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

// Bars are filled in each style and the pixels are then counted, read singly or compared with a
// saved page. The fixture gives every test a fresh page, and a test that draws more than one
// independent picture clears the page between them.
TEST_F(GfxTest, EveryPatternIsNeitherSolidNorEmpty) {
  for (int pattern = kLineFill; pattern <= kCloseDotFill; ++pattern) {
    g.ClearDevice();
    g.SetFillStyle(pattern, 15);
    g.Bar(0, 0, 15, 15);
    // The bar has 16 x 16 = 256 pixels, so 0 would mean empty and 256 solid.
    const int lit = CountInked();
    EXPECT_GT(lit, 0) << "pattern " << pattern;
    EXPECT_LT(lit, 256) << "pattern " << pattern;
  }
}

TEST_F(GfxTest, PatternsAreAlignedToTheScreenNotToTheShape) {
  g.SetFillStyle(kLtSlashFill, 15);
  g.Bar(0, 0, 63, 63);
  const auto reference = Snapshot();
  g.ClearDevice();
  // A bar of another origin, drawn through a shifted viewport, on the same pixels.
  g.SetViewPort(3, 5, 639, 349, true);
  // The viewport's origin (3,5) moves this bar to (13,12)-(43,55), the range compared below in
  // screen coordinates.
  g.Bar(10, 7, 40, 50);
  for (int y = 12; y <= 55; ++y)
    for (int x = 13; x <= 43; ++x)
      ASSERT_EQ(At(x, y), reference[y * g.width() + x]) << x << "," << y;
}

TEST_F(GfxTest, PatternZeroBitsTakeTheBackgroundColour) {
  g.SetBkColor(1);
  g.SetFillStyle(kWideDotFill, 14);
  g.Bar(0, 0, 7, 7);
  int fill = 0, back = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      fill += At(x, y) == 14;
      back += At(x, y) == 1;
    }
  // A sum of 64 proves that each pixel of the tile has one of the two colours.
  EXPECT_EQ(fill + back, 64);
  EXPECT_GT(fill, 0);
  EXPECT_GT(back, fill);
}

TEST_F(GfxTest, EmptyFillPaintsTheBackground) {
  g.SetFillStyle(kSolidFill, 4);
  g.Bar(0, 0, 20, 20);
  g.SetBkColor(2);
  // The colour 15 given here must not appear: the empty style paints the background colour, set to
  // 2 just before.
  g.SetFillStyle(kEmptyFill, 15);
  g.Bar(5, 5, 10, 10);
  EXPECT_EQ(At(7, 7), 2);
  EXPECT_EQ(At(12, 12), 4);
}

TEST_F(GfxTest, UserPatternIsUsedBitForBit) {
  g.SetFillPattern({0x80, 0, 0, 0, 0, 0, 0, 0}, 15);
  g.Bar(0, 0, 15, 15);
  // One set bit lights one pixel in each 8 x 8 tile, and the bar covers four tiles; the last one
  // starts at (8,8).
  EXPECT_EQ(CountInked(), 4);
  EXPECT_EQ(At(8, 8), 15);
  EXPECT_EQ(g.GetFillSettings().pattern, kUserFill);
}

}  // namespace
}  // namespace gfx::testing
