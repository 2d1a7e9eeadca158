// Starting graphics, adapters, pages and the errors of calls made too early.
#include <string>

#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

// The error is held until it is read: four refused calls leave one kGrNoInitGraph, and the read
// that returns it resets the result to kGrOk. The page buffer can be read before InitGraph, which
// is how the test shows that no pixel was touched.
TEST(GraphicsStart, CallsBeforeInitGraphDrawNothingAndReportIt) {
  Graphics g;
  g.Bar(0, 0, 100, 100);
  g.OutTextXY(10, 10, "Hello");
  g.PutPixel(5, 5, 15);
  g.Line(0, 0, 50, 50);
  EXPECT_EQ(g.GraphResult(), kGrNoInitGraph);
  EXPECT_EQ(g.GraphResult(), kGrOk) << "reading the error clears it";
  const uint8_t* page = g.page_pixels(0);
  for (int i = 0; i < g.width() * g.height(); ++i) ASSERT_EQ(page[i], 0) << "pixel " << i;
  EXPECT_NE(Graphics::GraphErrorMsg(kGrNoInitGraph).find("InitGraph"), std::string::npos);
}

TEST(GraphicsStart, RegistersBuiltInDriversAndFontsAndRefusesOthers) {
  Graphics g;
  EXPECT_GE(g.RegisterDriver(Driver::Ega), 0);
  EXPECT_GE(g.RegisterDriver(Driver::Vga), 0);
  EXPECT_GE(g.RegisterDriver(Driver::Hercules), 0);
  EXPECT_GE(g.RegisterFont(kTriplexFont), 0);
  EXPECT_GE(g.RegisterFont(kSmallFont), 0);
  EXPECT_EQ(g.GraphResult(), kGrOk);
  // A refusal shows in two places, the negative return value and GraphResult. GraphResult is read
  // after each refused call, which clears it, so the font's refusal cannot be mistaken for the
  // driver's.
  EXPECT_LT(g.RegisterDriver(static_cast<Driver>(42)), 0);
  EXPECT_LT(g.GraphResult(), 0);
  EXPECT_LT(g.RegisterFont(static_cast<Font>(9)), 0);
  EXPECT_LT(g.GraphResult(), 0);
  EXPECT_FALSE(Graphics::GraphErrorMsg(g.RegisterFont(static_cast<Font>(9))).empty());
}

// max_x and max_y are the last valid coordinates, not sizes: 639 and 349 stand for a picture of
// 640 x 350.
struct AdapterCase {
  const char* name;
  host::Adapter adapter;
  Driver driver;
  int max_x, max_y;
};

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << c.name;
}

class AdapterTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterTest, DetectionGivesTheTwoPageModeOfTheAdapter) {
  const AdapterCase& c = GetParam();
  Graphics g;
  g.SetDetectedAdapter(c.adapter);
  Driver driver = Driver::Detect;
  int mode = -1;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(g.GraphResult(), kGrOk);
  EXPECT_EQ(driver, c.driver);
  // On Hercules this call is refused and must leave the mode chosen by InitGraph in force, because
  // the size checks below still expect 720 x 348 there.
  g.SetGraphMode(1);
  if (c.adapter == host::Adapter::Hercules) {
    EXPECT_LT(g.GraphResult(), 0) << "Hercules has no mode 1";
  } else {
    EXPECT_EQ(g.GraphResult(), kGrOk);
  }
  EXPECT_EQ(g.GetMaxX(), c.max_x);
  EXPECT_EQ(g.GetMaxY(), c.max_y);
  const host::FrameView view = g.PageView(0);
  EXPECT_EQ(view.width, c.max_x + 1);
  EXPECT_EQ(view.height, c.max_y + 1);
  // The 4:3 shape is compared by cross-multiplying, which avoids division: 4 and 3 give 12 on both
  // sides.
  EXPECT_EQ(view.aspect_w * 3, view.aspect_h * 4);
  ASSERT_EQ(view.palette.size(), 16u);
  // Both pages exist.
  g.SetActivePage(1);
  g.SetVisualPage(1);
  EXPECT_EQ(g.GraphResult(), kGrOk);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterTest,
    ::testing::Values(AdapterCase{"vga", host::Adapter::Vga, Driver::Vga, 639, 349},
                      AdapterCase{"ega", host::Adapter::Ega, Driver::Ega, 639, 349},
                      AdapterCase{"hercules", host::Adapter::Hercules, Driver::Hercules, 719, 347}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

// SetUp has already started a VGA context; Start replaces it with a fresh Hercules one. Colours
// are compared through the palette because the stored index need not be the one that was drawn.
TEST_F(GfxTest, HerculesShowsEveryNonZeroIndexLit) {
  Start(host::Adapter::Hercules);
  g.PutPixel(0, 0, 14);
  g.PutPixel(1, 0, 1);
  const host::FrameView view = g.PageView(0);
  EXPECT_EQ(view.palette[view.pixels[0]], (host::Rgb{255, 255, 255}));
  EXPECT_EQ(view.palette[view.pixels[1]], (host::Rgb{255, 255, 255}));
  EXPECT_EQ(view.palette[view.pixels[2]], (host::Rgb{0, 0, 0}));
  EXPECT_EQ(g.GetPixel(719, 347), 0);
  g.PutPixel(719, 347, 15);
  EXPECT_NE(g.GetPixel(719, 347), 0);
}

TEST_F(GfxTest, DrawingOnOnePageLeavesTheOtherAlone) {
  g.SetActivePage(1);
  g.SetVisualPage(0);
  g.SetFillStyle(kSolidFill, 4);
  g.Bar(10, 10, 200, 100);
  g.OutTextXY(50, 150, "page one");
  g.SetColor(15);
  g.Circle(300, 200, 40);
  EXPECT_EQ(CountInked(0, 0), 0);
  EXPECT_GT(CountInked(0, 1), 0);
  // These compare addresses, not contents: a view must point at the page's own buffer, so a copy
  // would fail even with equal pixels.
  EXPECT_EQ(g.PageView(0).pixels, g.page_pixels(0));
  EXPECT_EQ(g.PageView(1).pixels, g.page_pixels(1));
  // Reading follows the drawing page.
  EXPECT_EQ(g.GetPixel(20, 20), 4);
  g.SetActivePage(0);
  EXPECT_EQ(g.GetPixel(20, 20), 0);
}

// Column 700 lies beyond the last one, 639. The whole request is dropped, so x1 stays 10 although
// 50 alone would have been valid.
TEST_F(GfxTest, RefusesBadViewportsAndKeepsTheOldOne) {
  g.SetViewPort(10, 10, 100, 100, true);
  g.SetViewPort(50, 50, 700, 100, true);
  EXPECT_LT(g.GraphResult(), 0);
  const ViewPort v = g.GetViewSettings();
  EXPECT_EQ(v.x1, 10);
  EXPECT_EQ(v.x2, 100);
}

TEST_F(GfxTest, ClearViewPortFillsWithTheBackgroundAndHomesThePen) {
  g.SetViewPort(100, 50, 199, 149, true);
  g.SetBkColor(1);
  // The pen is moved off the origin first, otherwise the homing checked below could not be seen.
  g.MoveTo(30, 40);
  g.ClearViewPort();
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  EXPECT_EQ(Inked(), (Box{100, 50, 199, 149}));
  EXPECT_EQ(At(100, 50), 1);
}

}  // namespace
}  // namespace gfx::testing
