// Text: the 8 x 8 font, the stroked fonts, their metrics and justification.
#include <string>

#include "tests/morv/gfx/gfx_fixture.h"

namespace gfx::testing {
namespace {

struct JustifyCase {
  HJustify h;
  VJustify v;
  Box box;  // of two full blocks at (100, 100): 16 x 8 pixels
};

// "left_top": the justification of the case, for its test name.
std::string JustifyName(const JustifyCase& c) {
  // Both tables are indexed by the enumerators' numeric values, so their order must follow the
  // enums. A wrong order would fail no check but would give the cases misleading names.
  static const char* const kH[] = {"left", "center", "right"};
  static const char* const kV[] = {"bottom", "center", "top"};
  return std::string(kH[static_cast<int>(c.h)]) + "_" + kV[static_cast<int>(c.v)];
}

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const JustifyCase& c, std::ostream* os) {
  *os << JustifyName(c);
}

// GfxTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JustifyTest : public GfxTest, public ::testing::WithParamInterface<JustifyCase> {};

TEST_P(JustifyTest, PlacesTheTextBoxRelativeToThePoint) {
  const JustifyCase& c = GetParam();
  g.SetTextJustify(c.h, c.v);
  // Code DBh fills its whole 8 x 8 cell, so the ink's bounding box is the text box itself.
  g.OutTextXY(100, 100, "\xDB\xDB");
  EXPECT_EQ(Inked(), c.box);
}

// Two cells make a box of 16 x 8. Centring moves it back by half, so x runs from 100 - 8 = 92 to
// 107. Right and Bottom end one pixel before the point, at 99, leaving the point's own column or
// row free.
INSTANTIATE_TEST_SUITE_P(
    DefaultFont, JustifyTest,
    ::testing::Values(JustifyCase{HJustify::Left, VJustify::Top, {100, 100, 115, 107}},
                      JustifyCase{HJustify::Left, VJustify::Center, {100, 96, 115, 103}},
                      JustifyCase{HJustify::Left, VJustify::Bottom, {100, 92, 115, 99}},
                      JustifyCase{HJustify::Center, VJustify::Top, {92, 100, 107, 107}},
                      JustifyCase{HJustify::Center, VJustify::Center, {92, 96, 107, 103}},
                      JustifyCase{HJustify::Center, VJustify::Bottom, {92, 92, 107, 99}},
                      JustifyCase{HJustify::Right, VJustify::Top, {84, 100, 99, 107}},
                      JustifyCase{HJustify::Right, VJustify::Center, {84, 96, 99, 103}},
                      JustifyCase{HJustify::Right, VJustify::Bottom, {84, 92, 99, 99}}),
    [](const ::testing::TestParamInfo<JustifyCase>& info) { return JustifyName(info.param); });

TEST_F(GfxTest, StrokedTextIsJustifiedOnItsBoxFromTheTallestGlyphToTheBaseline) {
  g.SetColor(15);
  g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 4);
  const int w = g.TextWidth("HIH"), h = g.TextHeight("HIH");
  struct Case {
    HJustify hj;
    VJustify vj;
  };
  for (HJustify hj : {HJustify::Left, HJustify::Center, HJustify::Right})
    for (VJustify vj : {VJustify::Top, VJustify::Center, VJustify::Bottom}) {
      g.ClearDevice();
      g.SetTextJustify(hj, vj);
      g.OutTextXY(300, 150, "HIH");
      const Box b = Inked();
      SCOPED_TRACE(::testing::Message() << "h " << int(hj) << " v " << int(vj) << " box " << b);
      // The ink lies within the text box, which sits on the point as asked: the capitals
      // stand on its bottom (the baseline) and leave the glyphs' headroom (4 of the font's
      // 25 units, 4 pixels at size 4) free at its top.
      const int left = hj == HJustify::Left ? 300 : hj == HJustify::Center ? 300 - w / 2 : 300 - w;
      // The halves are integer divisions, so an odd height rounds down: a height of 25 would put
      // the centred top at 150 - 12 = 138.
      const int top = vj == VJustify::Top ? 150 : vj == VJustify::Center ? 150 - h / 2 : 150 - h;
      EXPECT_GE(b.x1, left);
      EXPECT_LE(b.x2, left + w);
      EXPECT_LE(b.x2 - b.x1, w);
      // Sideways the ink only has to stay within the box, but its top and bottom rows are exact.
      // With Bottom, top + h is 150, so the baseline falls on the point's own row, unlike the
      // default font, whose box ends one row above it.
      EXPECT_EQ(b.y1, top + 4);
      EXPECT_EQ(b.y2, top + h);
    }
}

TEST_F(GfxTest, DefaultFontWidthIsEightPixelsTimesSizeACharacter) {
  for (int size = 1; size <= 4; ++size) {
    g.SetTextStyle(kDefaultFont, TextDirection::Horizontal, size);
    // For size 3 the six characters give 8 * 3 * 6 = 144 pixels of width and a height of 24.
    EXPECT_EQ(g.TextWidth("Sample"), 8 * size * 6);
    EXPECT_EQ(g.TextHeight("Sample"), 8 * size);
  }
}

TEST_F(GfxTest, DefaultFontSizeScalesEveryGlyphPixelToABlock) {
  g.SetTextStyle(kDefaultFont, TextDirection::Horizontal, 3);
  g.OutTextXY(0, 0, "\xDB");
  EXPECT_EQ(Inked(), (Box{0, 0, 23, 23}));
}

TEST_F(GfxTest, BoxCharacterDrawsAHorizontalBarThroughTheMiddle) {
  g.OutTextXY(0, 0, "\xC4");
  const Box b = Inked();
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.x2, 7);
  EXPECT_EQ(b.y1, b.y2) << "one row";
  // A cell of 8 rows has no single middle row, so row 3 and row 4 are both accepted.
  EXPECT_GE(b.y1, 3);
  EXPECT_LE(b.y1, 4);
  // The other box characters have glyphs too.
  for (unsigned char ch : {0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC5, 0xCD, 0xBA}) {
    // CountInked looks at the whole page, so the previous glyph must go or a blank one would pass
    // on its pixels.
    g.ClearDevice();
    g.OutTextXY(0, 0, std::string(1, static_cast<char>(ch)));
    EXPECT_GT(CountInked(), 4) << "code " << int(ch);
  }
}

TEST_F(GfxTest, AllCodesOfTheDefaultFontExceptBlanksHaveGlyphs) {
  for (int code = 1; code < 256; ++code) {
    if (code == 32 || code == 255) continue;
    // Each code gets its own cell in a grid of 64 per row, so nothing needs clearing between
    // codes. Code 200 lands at x = 8 * 8 = 64, y = 8 * 3 = 24.
    const int x = 8 * (code % 64), y = 8 * (code / 64);
    g.OutTextXY(x, y, std::string(1, static_cast<char>(code)));
    EXPECT_GT(CountInked(0, -1, Box{x, y, x + 7, y + 7}), 0) << "code " << code;
  }
}

// Height of the ink of capitals.
int CapHeight(Graphics& g, const GfxTest* test, int font, int size) {
  // The scan below covers the whole page, so anything drawn earlier would be measured too. The
  // colour, font and justification set here stay in force after the call.
  g.ClearDevice();
  g.SetColor(15);
  g.SetTextStyle(font, TextDirection::Horizontal, size);
  g.SetTextJustify(HJustify::Left, VJustify::Top);
  g.OutTextXY(10, 10, "HE");
  (void)test;
  int top = 1000, bottom = -1;
  const uint8_t* p = g.page_pixels(g.active_page());
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      if (p[y * g.width() + x]) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // This is the distance between the outer rows, one less than their number: ink in rows 12 to 33
  // gives 21. With no ink it is -1 - 1000 = -1001, which fails the callers' lower bounds.
  return bottom - top;
}

TEST_F(GfxTest, StrokedFontsHaveTheSizesTheScreensAreLaidOutFor) {
  const int triplex4 = CapHeight(g, this, kTriplexFont, 4);
  EXPECT_GE(triplex4, 20);
  EXPECT_LE(triplex4, 22);
  const int small4 = CapHeight(g, this, kSmallFont, 4);
  EXPECT_GE(small4, 6);
  EXPECT_LE(small4, 7);
  const int small5 = CapHeight(g, this, kSmallFont, 5);
  EXPECT_GE(small5, 7);
  EXPECT_LE(small5, 9);
  // Linear in size.
  EXPECT_NEAR(CapHeight(g, this, kTriplexFont, 8), 2 * triplex4, 1);
  // TextWidth measures in the current style, and CapHeight has just left Triplex at size 8, so the
  // size is set again before each width is taken.
  g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 4);
  const int width4 = g.TextWidth("Population");
  g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 8);
  EXPECT_NEAR(g.TextWidth("Population"), 2 * width4, 1);
}

TEST_F(GfxTest, UserCharSizeScalesTheSizeFourFont) {
  g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 4);
  const int w4 = g.TextWidth("POPULATION"), h4 = g.TextHeight("POPULATION");
  g.SetUserCharSize(7, 10, 6, 10);
  // Size 0 selects the user scale, here 7/10 across and 6/10 down, relative to size 4: a width of
  // 200 would become 140. While it is selected, the later SetUserCharSize call takes effect
  // without another SetTextStyle.
  g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 0);
  EXPECT_NEAR(g.TextWidth("POPULATION"), w4 * 0.7, 1);
  EXPECT_NEAR(g.TextHeight("POPULATION"), h4 * 0.6, 1);
  g.SetUserCharSize(1, 1, 1, 1);
  EXPECT_EQ(g.TextWidth("POPULATION"), w4);
}

TEST_F(GfxTest, OutTextMovesThePenPastLeftJustifiedText) {
  g.MoveTo(10, 20);
  g.OutText("abc");
  // Three characters of 8 pixels move the pen from 10 to 34. The centred text leaves it there, so
  // MoveRel ends at 34 + 5 = 39 and 20 + 7 = 27.
  EXPECT_EQ(g.GetX(), 10 + 24);
  EXPECT_EQ(g.GetY(), 20);
  g.SetTextJustify(HJustify::Center, VJustify::Center);
  g.OutText("abc");
  EXPECT_EQ(g.GetX(), 34) << "centred text leaves the pen";
  g.MoveRel(5, 7);
  EXPECT_EQ(g.GetX(), 39);
  EXPECT_EQ(g.GetY(), 27);
}

TEST_F(GfxTest, TextIsDrawnInTheDrawingColourWhateverTheLineStyle) {
  g.SetColor(13);
  g.SetLineStyle(LineStyle::Dotted, 0, kThickWidth);
  g.SetTextStyle(kSmallFont, TextDirection::Horizontal, 5);
  g.OutTextXY(10, 10, "I");
  const Box b = Inked();
  // A thick line style would make the stem three columns wide, and a dotted one would leave gaps
  // in the rows checked below.
  EXPECT_EQ(b.x1, b.x2) << "a 1-pixel stroke";
  EXPECT_EQ(At(b.x1, b.y1), 13);
  for (int y = b.y1; y <= b.y2; ++y) EXPECT_EQ(At(b.x1, y), 13) << "solid, row " << y;
}

TEST_F(GfxTest, CodesWithoutAStrokedGlyphAreBlank) {
  g.SetTextStyle(kSmallFont, TextDirection::Horizontal, 5);
  g.OutTextXY(10, 10, "\xC4\x01");
  EXPECT_EQ(CountInked(), 0);
  // Such a code draws nothing but still takes up width, so it acts as a space.
  EXPECT_GT(g.TextWidth("\xC4"), 0);
}

TEST_F(GfxTest, VerticalTextReadsUpwards) {
  g.SetTextStyle(kDefaultFont, TextDirection::Vertical, 1);
  g.OutTextXY(100, 100, "\xDB\xDB");
  // The 16 pixels of length run upwards from the point, whose row is included: 100 down to 85. The
  // 8 pixels of glyph height lie to the right, in columns 100 to 107.
  EXPECT_EQ(Inked(), (Box{100, 85, 107, 100}));
}

// A display title: Triplex at 7/10 by 6/10, centred and top-justified one pixel above the
// top of a clipping viewport (the area inset by 5, the title at area top - 5). The
// capitals start below the viewport's edge, so clipping takes nothing from them.
TEST_F(GfxTest, TitleTopJustifiedJustAboveAClippingEdgeKeepsItsCapitals) {
  auto draw_title = [this](bool clip) {
    // A fresh context for each picture keeps the viewport, user scale and ink of the first call
    // out of the second.
    Start();
    g.SetColor(14);
    g.SetViewPort(192, 9, 629, 234, clip);
    g.SetUserCharSize(7, 10, 6, 10);
    g.SetTextStyle(kTriplexFont, TextDirection::Horizontal, 0);
    g.SetTextJustify(HJustify::Center, VJustify::Top);
    // The point is relative to the viewport: y = -1 is screen row 8, one above the clipping edge
    // at row 9, and x = 223 is screen column 415.
    g.OutTextXY(223, -1, "POPULATION");
    return Inked();
  };
  const Box unclipped = draw_title(false);
  EXPECT_GE(unclipped.y1, 9) << unclipped;
  EXPECT_EQ(draw_title(true), unclipped);
}

}  // namespace
}  // namespace gfx::testing
