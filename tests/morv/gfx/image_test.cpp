// Saving and putting back screen rectangles.
#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

// Rectangles are saved with GetImage and put back with PutImage in its modes, and the result is
// judged by whole-page snapshots, by single pixels or by the bounding box. Scribble supplies a
// varied picture where the test needs many colours; the other tests draw one plain bar whose
// result can be worked out by hand.
class ImageTest : public GfxTest {
 protected:
  // A screen with something in every colour.
  void Scribble() {
    // The bars are 61 x 81 pixels but step by only 30 and 10, so neighbours overlap; the last ends
    // at (510,230), still on the screen.
    for (int i = 0; i < 16; ++i) {
      g.SetFillStyle(i % 3 == 0 ? kXHatchFill : kSolidFill, i);
      g.Bar(i * 30, i * 10, i * 30 + 60, i * 10 + 80);
    }
    g.SetColor(14);
    g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 4);
    g.OutTextXY(100, 200, "Sampling");
  }
};

TEST_F(ImageTest, ExclusiveOrTwiceLeavesTheScreenAsItWas) {
  Scribble();
  Image box;
  g.GetImage(20, 25, 59, 59, box);
  // Both corners belong to the rectangle: 59 - 20 + 1 = 40 and 59 - 25 + 1 = 35.
  EXPECT_EQ(box.width, 40);
  EXPECT_EQ(box.height, 35);
  const auto before = Snapshot();
  g.PutImage(20, 25, box, PutMode::Xor);
  // Without this check, a PutImage that did nothing would pass too.
  EXPECT_NE(Snapshot(), before);
  g.PutImage(20, 25, box, PutMode::Xor);
  EXPECT_EQ(Snapshot(), before);
  // Elsewhere too, and in a clipping viewport that cuts the image.
  g.SetViewPort(0, 0, 130, 140, true);
  // The image would reach (139,154), so the viewport cuts it at the right and at the bottom; both
  // puts must cut it alike to cancel out.
  g.PutImage(100, 120, box, PutMode::Xor);
  g.PutImage(100, 120, box, PutMode::Xor);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ImageTest, NotPutsTheInvertedImageAndCopyPutsItBack) {
  Scribble();
  Image box;
  g.GetImage(20, 25, 59, 59, box);
  g.PutImage(20, 25, box, PutMode::Not);
  // Inversion flips all four colour bits, so colour 5 becomes 10.
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      ASSERT_EQ(At(20 + x, 25 + y), box.pixels[y * box.width + x] ^ 15);
  g.PutImage(20, 25, box, PutMode::Copy);
  Image again;
  g.GetImage(20, 25, 59, 59, again);
  EXPECT_EQ(again.pixels, box.pixels);
}

TEST_F(ImageTest, NotInvertsOnTheTwoColourScreen) {
  // Starting again replaces the fixture's 16-colour context with a two-colour one.
  Start(host::Adapter::Hercules);
  g.SetFillStyle(kSolidFill, 15);
  g.Bar(0, 0, 9, 9);
  Image box;
  g.GetImage(0, 0, 19, 9, box);
  g.PutImage(0, 0, box, PutMode::Not);
  EXPECT_EQ(At(5, 5), 0);
  EXPECT_NE(At(15, 5), 0);
}

TEST_F(ImageTest, PutClipsAtTheViewport) {
  g.SetFillStyle(kSolidFill, 12);
  g.Bar(0, 0, 49, 49);
  Image box;
  g.GetImage(0, 0, 49, 49, box);
  g.ClearDevice();
  g.SetViewPort(200, 100, 229, 119, true);
  g.PutImage(10, 5, box, PutMode::Copy);
  // The image lands at (210,105) and would reach (259,154); the viewport ends it at (229,119).
  EXPECT_EQ(Inked(), (Box{210, 105, 229, 119}));
}

TEST_F(ImageTest, RefusesToSaveARectangleFarBeyondTheScreen) {
  Image image;
  g.GetImage(0, 0, 1000000, 1000000, image);
  EXPECT_LT(g.GraphResult(), 0);
  // A refused save leaves the image empty.
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(image.pixels.empty());
  // Partly off the screen is fine: those pixels read as 0.
  g.SetFillStyle(kSolidFill, 5);
  g.Bar(630, 340, 639, 349);
  // The last pixel asked for is (649,359), beyond the 640 x 350 screen.
  g.GetImage(630, 340, 649, 359, image);
  EXPECT_EQ(g.GraphResult(), kGrOk);
  EXPECT_EQ(image.pixels[0], 5);
  EXPECT_EQ(image.pixels.back(), 0);
}

TEST_F(ImageTest, ImageSizeGrowsWithTheRectangle) {
  // The size must exceed one byte for each of the 1400 pixels.
  EXPECT_GT(g.ImageSize(0, 0, 39, 34), 40u * 35u);
  EXPECT_LT(g.ImageSize(0, 0, 9, 9), g.ImageSize(0, 0, 19, 9));
}

}  // namespace
}  // namespace gfx::testing
