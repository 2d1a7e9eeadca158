// The five screen areas, the active frame, the area boxes, the colour rules, the saved
// drawing state, hidden-page building and the title and help-line conventions.
#include "morv/ui/screen_layout.h"

#include <algorithm>
#include <climits>

#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::PageCopy;
using ui_test::Pixel;
using ui_test::ScreenSetup;
using ui_test::ToolkitTest;

// One expected rectangle for an area number and a horizontal offset; only the x edges depend on
// the offset.
struct AreaCase {
  int area;
  int x_offset;
  Rect expected;  // x1, y1, x2, y2
};

TEST(AreaBoundsFor, GivesTheFixedLayoutOnBothScreenWidths) {
  const AreaCase cases[] = {
      {1, 0, {4, 4, 185, 239}},
      {2, 0, {187, 4, 634, 239}},
      {3, 0, {4, 240, 185, 342}},
      {4, 0, {187, 240, 634, 342}},
      {5, 0, {4, 4, 634, 239}},
      // Hercules: the left column widens by 39, the right one moves right by 39 and
      // widens by 39, area 5 reaches 712.
      {1, 39, {4, 4, 224, 239}},
      {2, 39, {226, 4, 712, 239}},
      {3, 39, {4, 240, 224, 342}},
      {4, 39, {226, 240, 712, 342}},
      {5, 39, {4, 4, 712, 239}},
  };
  for (const AreaCase& c : cases) {
    // With offset 39 the right edge of area 1 goes from 185 to 224, while that of area 2 goes from
    // 634 to 712, twice the offset, because the column is both moved and widened.
    const Rect got = AreaBoundsFor(c.area, c.x_offset);
    EXPECT_EQ(got, c.expected) << "area " << c.area << " offset " << c.x_offset << ": got ("
                               << got.x1 << ", " << got.y1 << ", " << got.x2 << ", " << got.y2
                               << ")";
  }
}

// The flag is true for a colour screen, where both rules return the colour unchanged. On
// monochrome every drawing colour except 0 becomes 15 and every background becomes 0, so drawing
// in a non-zero colour always stands out from the background.
TEST(ColourRules, MonochromeDrawsWhiteOnBlack) {
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(DrawColorFor(c, true), c);
    EXPECT_EQ(DrawColorFor(c, false), c == 0 ? 0 : 15) << c;
    EXPECT_EQ(BackColorFor(c, true), c);
    EXPECT_EQ(BackColorFor(c, false), 0) << c;
  }
}

// The tests call Start themselves, since the adapter and the colour flag differ from one to the
// next.
class ScreenLayoutTest : public ToolkitTest {};

TEST_F(ScreenLayoutTest, AreaFollowsTheScreenOffset) {
  Start({}, ScreenSetup{host::Adapter::Vga, true});
  EXPECT_EQ(Area(ui(), 4), (Rect{187, 240, 634, 342}));
  // Closes the first screen by hand so that a second one with another adapter can be started
  // within the same test.
  TearDown();
  Start({}, ScreenSetup{host::Adapter::Hercules, false});
  EXPECT_EQ(ui().display().screen_x_offset, 39);
  EXPECT_EQ(Area(ui(), 5).x2, 712);
}

// A screen and an area, with the colours expected for the inside and the outline of the box on it.
struct BoxCase {
  const char* name;
  ScreenSetup display;
  int area;
  int fill;
  int outline;
};

TEST_F(ScreenLayoutTest, AreaBoxIsFilledAndOutlinedFourPixelsInside) {
  const BoxCase cases[] = {
      {"colour", {host::Adapter::Vga, true}, 4, 1, 14},
      {"monochrome", {host::Adapter::Ega, false}, 3, 0, 15},
      {"hercules", {host::Adapter::Hercules, false}, 5, 0, 15},
  };
  for (const BoxCase& c : cases) {
    // Names the case in every failure message, as the checks below are the same for each one.
    SCOPED_TRACE(c.name);
    Start({}, c.display);
    ui().g.SetBkColor(0);
    ui().g.ClearDevice();
    // A grey screen shows that the monochrome box clears its inside to black.
    ui().g.SetFillStyle(gfx::kSolidFill, 7);
    ui().g.Bar(0, 0, ui().g.GetMaxX(), ui().g.GetMaxY());
    DrawAreaBox(ui(), c.area);
    const Rect a = AreaBoundsFor(c.area, ui().display().screen_x_offset);
    const int mid_x = (a.x1 + a.x2) / 2;
    const int mid_y = (a.y1 + a.y2) / 2;
    // The grey bar was drawn in colour 7, which reads back as 15 on Hercules and as 7 on the other
    // two screens.
    const int grey = c.display.adapter == host::Adapter::Hercules ? 15 : 7;
    // The checks step through the box edge pixel by pixel. For area 4, with its left edge at 187,
    // x 190 must still be grey, 191 the outline and 192 the fill.
    EXPECT_EQ(Pixel(ui().g, a.x1 + 4, mid_y), c.outline);
    EXPECT_EQ(Pixel(ui().g, a.x2 - 4, mid_y), c.outline);
    EXPECT_EQ(Pixel(ui().g, mid_x, a.y1 + 4), c.outline);
    EXPECT_EQ(Pixel(ui().g, mid_x, a.y2 - 4), c.outline);
    EXPECT_EQ(Pixel(ui().g, a.x1 + 5, mid_y), c.fill);
    EXPECT_EQ(Pixel(ui().g, mid_x, mid_y), c.fill);
    EXPECT_EQ(Pixel(ui().g, a.x2 - 5, a.y2 - 5), c.fill);
    EXPECT_EQ(Pixel(ui().g, a.x1 + 3, mid_y), grey);
    EXPECT_EQ(Pixel(ui().g, a.x2 - 3, mid_y), grey);
    // Needed before the next Start. After the last case the framework calls TearDown once more, so
    // it has to cope with being run twice in a row.
    TearDown();
  }
}

// The frame pixels of one colour across the left edge of an area, at the middle of that
// edge: their count, and whether they are one run that includes the edge pixel itself.
struct EdgeRun {
  int count = 0;
  bool on_edge = false;
  bool operator==(const EdgeRun&) const = default;
};

// Looks at seven pixels, from three left of the edge to three right of it. For area 3 that is x 1
// to 7 at y 291. The scan stops short of the box outline, which lies four pixels inside.
EdgeRun AcrossLeftEdge(Ui& ui, int area, int colour) {
  const Rect a = AreaBoundsFor(area, ui.display().screen_x_offset);
  const int y = (a.y1 + a.y2) / 2;
  EdgeRun run;
  for (int x = a.x1 - 3; x <= a.x1 + 3; ++x) run.count += Pixel(ui.g, x, y) == colour;
  run.on_edge = Pixel(ui.g, a.x1, y) == colour;
  return run;
}

// Three of the seven pixels have the colour, the edge pixel among them; kNoFrame means that none
// has.
constexpr EdgeRun kFrame{3, true};
constexpr EdgeRun kNoFrame{0, false};

TEST_F(ScreenLayoutTest, ActiveFrameIsThreePixelsThickAndMovesBetweenAreas) {
  Start({});
  ui().g.ClearDevice();
  HighlightArea(ui(), 3);
  EXPECT_EQ(ui().display().active_area, 3);
  EXPECT_EQ(AcrossLeftEdge(ui(), 3, 11), kFrame);
  const Rect a3 = AreaBoundsFor(3, 0);
  // The scan covers the left edge only, so the top, bottom and right edges are sampled one by one.
  EXPECT_EQ(Pixel(ui().g, 100, a3.y1), 11);
  EXPECT_EQ(Pixel(ui().g, 100, a3.y2), 11);
  EXPECT_EQ(Pixel(ui().g, a3.x2, 300), 11);

  // Again on the same area: erased and drawn again, so still shown.
  HighlightArea(ui(), 3);
  EXPECT_EQ(AcrossLeftEdge(ui(), 3, 11), kFrame);

  // Moving the frame has to erase the old one. The right edge of area 3 is at x 185 and the left
  // edge of area 4 at 187, so the scan around 187 (184 to 190) would also count pixels left over
  // from area 3 and give more than 3.
  HighlightArea(ui(), 4);
  EXPECT_EQ(ui().display().active_area, 4);
  EXPECT_EQ(AcrossLeftEdge(ui(), 3, 11), kNoFrame);
  EXPECT_EQ(Pixel(ui().g, 100, a3.y2), 0);
  EXPECT_EQ(AcrossLeftEdge(ui(), 4, 11), kFrame);
}

TEST_F(ScreenLayoutTest, FrameStaysOffTheAreaBoxes) {
  Start({});
  ui().g.ClearDevice();
  // The boxes are drawn first, so the frame goes onto a screen where a line that is too thick
  // would overwrite an outline.
  for (int area : {3, 4, 5}) DrawAreaBox(ui(), area);
  HighlightArea(ui(), 4);
  const Rect a = AreaBoundsFor(4, 0);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 4, 300), 14);  // the box outline is untouched
  // One black pixel column, at x 190, must remain next to the outline at 191.
  EXPECT_EQ(Pixel(ui().g, a.x1 + 3, 300), 0);
  EXPECT_EQ(AcrossLeftEdge(ui(), 4, 11), kFrame);
}

TEST_F(ScreenLayoutTest, MonochromeFrameIsWhiteAndReachesX712OnHercules) {
  Start({}, ScreenSetup{host::Adapter::Hercules, false});
  ui().g.ClearDevice();
  HighlightArea(ui(), 5);
  EXPECT_EQ(Pixel(ui().g, 712, 100), 15);
  EXPECT_EQ(Pixel(ui().g, 716, 100), 0);
  int lit = 0;
  // Seven pixels around the right edge at 712, counted the same way as in AcrossLeftEdge, must
  // contain a line exactly three thick.
  for (int x = 709; x <= 715; ++x) lit += Pixel(ui().g, x, 100) == 15;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(AcrossLeftEdge(ui(), 5, 15), kFrame);
}

TEST_F(ScreenLayoutTest, RestoreDrawStateGivesBackEverySavedSetting) {
  Start({});
  gfx::Graphics& g = ui().g;
  g.SetViewPort(10, 20, 300, 200, false);
  SetDrawColor(ui(), 13);
  g.SetFillStyle(gfx::kHatchFill, 12);
  g.SetLineStyle(gfx::LineStyle::Dashed, 0xFFFF, gfx::kThickWidth);
  g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Vertical, 4);
  g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Top);
  SaveDrawState(ui());

  // Every setting compared at the end gets a value here that differs from the saved one, so a
  // setting that the restore leaves out shows up. The line pattern 0xFFFF is the same in both sets
  // and is not compared.
  g.SetViewPort(0, 0, 639, 349, true);
  SetDrawColor(ui(), 2);
  g.SetFillStyle(gfx::kSolidFill, 1);
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  RestoreDrawState(ui());

  // Reads the settings in force after the restore, so the checks look at the live state and not at
  // the saved copy.
  const DrawState after = CaptureDrawState(ui());
  EXPECT_EQ(after.color, 13);
  EXPECT_EQ(after.viewport.x1, 10);
  EXPECT_EQ(after.viewport.y1, 20);
  EXPECT_EQ(after.viewport.x2, 300);
  EXPECT_EQ(after.viewport.y2, 200);
  EXPECT_FALSE(after.viewport.clip);
  EXPECT_EQ(after.fill.pattern, gfx::kHatchFill);
  EXPECT_EQ(after.fill.color, 12);
  EXPECT_EQ(after.line.style, gfx::LineStyle::Dashed);
  EXPECT_EQ(after.line.thickness, gfx::kThickWidth);
  EXPECT_EQ(after.text.font, gfx::kSmallFont);
  EXPECT_EQ(after.text.direction, gfx::TextDirection::Vertical);
  EXPECT_EQ(after.text.size, 4);
  EXPECT_EQ(after.text.horiz, gfx::HJustify::Right);
  EXPECT_EQ(after.text.vert, gfx::VJustify::Top);
}

TEST_F(ScreenLayoutTest, ScreenIsBuiltOnPageZeroWhilePageOneIsShown) {
  Start({});
  gfx::Graphics& g = ui().g;
  // Page 1 holds a welcome screen.
  g.SetActivePage(1);
  g.SetFillStyle(gfx::kSolidFill, 13);
  g.Bar(0, 0, 639, 349);
  g.SetVisualPage(1);
  g.SetActivePage(0);

  // -1 is no page number, so these values also reveal a drawing callback that was never called.
  int active_while_drawing = -1;
  int visual_while_drawing = -1;
  // The callback notes both pages in the middle of the build: drawing goes to page 0 while the
  // viewer still sees page 1. Only afterwards may page 0 become the visible one.
  BuildScreen(ui(), [&] {
    active_while_drawing = g.active_page();
    visual_while_drawing = g.visual_page();
    DrawAreaBox(ui(), 3);
  });
  EXPECT_EQ(active_while_drawing, 0);
  EXPECT_EQ(visual_while_drawing, 1);
  EXPECT_EQ(g.active_page(), 0);
  EXPECT_EQ(g.visual_page(), 0);
  EXPECT_EQ(g.GetBkColor(), 0);

  const std::vector<uint8_t> page1 = PageCopy(ui().g, 1);
  // Page 1 was filled with 13 above, so all zeros means that the build wiped it.
  EXPECT_TRUE(std::all_of(page1.begin(), page1.end(), [](uint8_t p) { return p == 0; }));
  // The first three points belong to the white border of the screen, with x 1 showing that it is
  // more than one pixel wide on the left. The last is the outline of the area 3 box, at 4 + 4 = 8.
  EXPECT_EQ(Pixel(ui().g, 0, 0, 0), 15);
  EXPECT_EQ(Pixel(ui().g, 1, 175, 0), 15);
  EXPECT_EQ(Pixel(ui().g, 639, 349, 0), 15);
  EXPECT_EQ(Pixel(ui().g, 8, 290, 0), 14);
}

// The bounding box of the pixels of one colour inside a rectangle.
struct Extent {
  // The limits start out reversed, so the first matching pixel sets all four: one pixel at (7, 9)
  // gives x1 = x2 = 7 and y1 = y2 = 9. With no match x1 stays above x2, which is what empty()
  // tests.
  int x1 = INT_MAX, x2 = INT_MIN, y1 = INT_MAX, y2 = INT_MIN;
  bool empty() const { return x1 > x2; }
};

// Both corners of the searched rectangle are included.
Extent ExtentOf(Ui& ui, int colour, int x1, int y1, int x2, int y2) {
  Extent e;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Pixel(ui.g, x, y) != colour) continue;
      e.x1 = std::min(e.x1, x);
      e.x2 = std::max(e.x2, x);
      e.y1 = std::min(e.y1, y);
      e.y2 = std::max(e.y2, y);
    }
  }
  return e;
}

TEST_F(ScreenLayoutTest, StandardHelpLinesAreCentredNearTheBottomOfArea4) {
  Start({});
  // The screen is cleared and no box is drawn, because its outline has the same colour 14 as the
  // text and would stretch the extents.
  ui().g.ClearDevice();
  DrawStandardHelpLines(ui());
  const Rect a = AreaBoundsFor(4, 0);
  const int centre = (a.x1 + a.x2) / 2;
  // Upper line: 8-pixel glyphs centred on 20 above the bottom edge.
  const Extent upper = ExtentOf(ui(), 14, a.x1, a.y2 - 25, a.x2, a.y2 - 16);
  // Stops the test here when nothing was found, since the width calculation below would overflow
  // on the starting limits.
  ASSERT_FALSE(upper.empty());
  EXPECT_GE(upper.y1, a.y2 - 24);
  EXPECT_LE(upper.y2, a.y2 - 16);
  EXPECT_NEAR((upper.x1 + upper.x2) / 2.0, centre, 4.0);
  // 52 characters of 8 pixels make 416. The tolerance of one character allows for blank columns in
  // the first and last glyphs.
  EXPECT_NEAR(upper.x2 - upper.x1 + 1, 8 * 52, 8);  // 52 characters
  const Extent lower = ExtentOf(ui(), 14, a.x1, a.y2 - 15, a.x2, a.y2 - 5);
  ASSERT_FALSE(lower.empty());
  EXPECT_GE(lower.y1, a.y2 - 14);
  EXPECT_LE(lower.y2, a.y2 - 6);
  EXPECT_NEAR((lower.x1 + lower.x2) / 2.0, centre, 4.0);
}

TEST_F(ScreenLayoutTest, TitleSitsAboveTheKeyLineInArea3) {
  Start({});
  ui().g.ClearDevice();
  DrawScreenTitle(ui(), 3, "MAIN MENU", kMainKeyLine);
  const Rect a = AreaBoundsFor(3, 0);
  const int centre = (a.x1 + a.x2) / 2;
  // Searches the whole screen, so text that runs out of area 3 on any side is caught by the limits
  // below.
  const Extent all = ExtentOf(ui(), 14, 0, 0, 639, 349);
  ASSERT_FALSE(all.empty());
  EXPECT_GE(all.x1, a.x1);
  EXPECT_LE(all.x2, a.x2);
  EXPECT_LE(all.y2, a.y2 - 10 + 2);  // the tail of the Q may hang below
  EXPECT_GT(all.y1, a.y1);
  // The key line's pixels end at its bottom, 10 above the edge; the title's at 21 above.
  const Extent title = ExtentOf(ui(), 14, a.x1, a.y1, a.x2, a.y2 - 21);
  const Extent key_line = ExtentOf(ui(), 14, a.x1, a.y2 - 20, a.x2, a.y2 - 10);
  ASSERT_FALSE(title.empty());
  ASSERT_FALSE(key_line.empty());
  EXPECT_NEAR((title.x1 + title.x2) / 2.0, centre, 4.0);
  // The key line is centred two pixels right of the area's middle: 94 + 2 = 96, give or take 4.
  EXPECT_NEAR((key_line.x1 + key_line.x2) / 2.0, centre + 2, 4.0);
}

TEST_F(ScreenLayoutTest, KeyHintIsCentredOnTheFirstHelpRow) {
  Start({});
  ui().g.ClearDevice();
  DrawKeyHint(ui(), "F6 Update Changes.     Esc Return to Menu Box.");
  const Rect a = AreaBoundsFor(4, 0);
  // The hint is found by its colour 11, which the active frame uses too, so no area is highlighted
  // in this test.
  const Extent hint = ExtentOf(ui(), 11, 0, 0, 639, 349);
  ASSERT_FALSE(hint.empty());
  // The row's centre is 11 below the top edge, at y 251, and the glyphs may reach 4 pixels either
  // way, from 247 to 255.
  EXPECT_GE(hint.y1, a.y1 + 11 - 4);
  EXPECT_LE(hint.y2, a.y1 + 11 + 4);
  EXPECT_NEAR((hint.x1 + hint.x2) / 2.0, (a.x1 + a.x2) / 2, 4.0);
}

TEST_F(ScreenLayoutTest, DrawingLeavesTheMouseCursorAsItWas) {
  Start({});
  ShowMouse(ui());
  // Read after ShowMouse, with the cursor up. A drawing routine that hid the cursor without
  // showing it again would leave the level lower than this. BuildScreen runs DrawAreaBox inside
  // itself, so nested hides are covered as well.
  const int level = MouseHideLevel(ui());
  DrawAreaBox(ui(), 2);
  HighlightArea(ui(), 2);
  DrawStandardHelpLines(ui());
  DrawScreenTitle(ui(), 1, "TITLE", kSubsystemKeyLine);
  BuildScreen(ui(), [this] { DrawAreaBox(ui(), 1); });
  EXPECT_EQ(MouseHideLevel(ui()), level);
}

}  // namespace
}  // namespace morv
