// Clipping at the viewport edge: with clip on nothing lands outside the viewport.
#include <functional>

#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

// Each drawing is made twice through the same viewport, with clipping on and then off, and the
// bounding box of the changed pixels is compared with the expected one. A case carries its drawing
// as a function, so one test body serves all primitives, and the instantiation at the end supplies
// the cases and their names. Drawings use viewport coordinates but the boxes are in screen
// coordinates, 100 further right and down.
struct ClipCase {
  const char* name;
  std::function<void(Graphics&)> draw;
  Box clipped;    // viewport (100,100)-(199,149), clip on
  Box unclipped;  // the same viewport, clip off
};

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.name;
}

// GfxTest takes no parameter, so the parameter interface is mixed in beside it; each case still
// gets a newly started context.
class ClipTest : public GfxTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, NothingIsDrawnOutsideAClippingViewport) {
  const ClipCase& c = GetParam();
  g.SetColor(15);
  g.SetFillStyle(kSolidFill, 15);
  g.SetViewPort(100, 100, 199, 149, true);
  c.draw(g);
  EXPECT_EQ(Inked(), c.clipped);

  // Start replaces the whole context, which removes the first drawing and also the colour, fill
  // style and viewport, so all of these are set again.
  Start();
  g.SetColor(15);
  g.SetFillStyle(kSolidFill, 15);
  g.SetViewPort(100, 100, 199, 149, false);
  c.draw(g);
  EXPECT_EQ(Inked(), c.unclipped);
}

// Each unclipped box is the drawing's coordinates plus 100, and the clipped box is its part inside
// the viewport: the bar from -20 to 50 covers 80 to 150, cut to 100 to 150 across and 100 to 149
// down.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClipTest,
    ::testing::Values(ClipCase{"bar",
                               [](Graphics& g) { g.Bar(-20, -20, 50, 50); },
                               {100, 100, 150, 149},
                               {80, 80, 150, 150}},
                      ClipCase{"line",
                               [](Graphics& g) { g.Line(-50, 25, 300, 25); },
                               {100, 125, 199, 125},
                               {50, 125, 400, 125}},
                      // Three full blocks (code 219) at size 2 are 48 x 16 pixels.
                      ClipCase{"text",
                               [](Graphics& g) {
                                 g.SetTextStyle(kDefaultFont, TextDirection::Horizontal, 2);
                                 // The text starts at 100 + 90 = 190 and its 48 columns end at
                                 // 237, so only the right edge is cut.
                                 g.OutTextXY(90, 0, "\xDB\xDB\xDB");
                               },
                               {190, 100, 199, 115},
                               {190, 100, 237, 115}},
                      // Top-justified at y 10: the capitals start 4 pixels lower.
                      ClipCase{"stroked text",
                               [](Graphics& g) {
                                 g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 4);
                                 g.OutTextXY(60, 10, "HH");
                               },
                               {162, 114, 199, 135},
                               {162, 114, 206, 135}},
                      ClipCase{"pixel",
                               [](Graphics& g) {
                                 // The first point falls on column 99, one pixel left of the
                                 // viewport; the second is the viewport's last corner, (199,149),
                                 // and must survive the clipping.
                                 g.PutPixel(-1, 10, 15);
                                 g.PutPixel(99, 49, 15);
                               },
                               {199, 149, 199, 149},
                               {99, 110, 199, 149}},
                      ClipCase{"rectangle",
                               [](Graphics& g) { g.Rectangle(50, 25, 150, 75); },
                               {150, 125, 199, 149},
                               {150, 125, 250, 175}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "stroked text"
      // becomes "stroked_text".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace gfx::testing
