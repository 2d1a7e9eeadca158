// The welcome screens and the main loop's handling of a subsystem's return, in process on
// a headless screen: what each welcome page holds and where, how long it stays, and what
// the main screen looks like (or that it is not drawn) when a subsystem comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "morv/app/main_loop.h"
#include "morv/app/main_screen.h"
#include "morv/app/welcome_screens.h"
#include "morv/base/numbers.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::PageCopy;
using ui_test::ToolkitTest;

// The smallest rectangle holding every pixel of one colour on a page.
struct InkBox {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;
  bool empty() const { return x2 < 0; }
  int centre_x() const { return (x1 + x2) / 2; }
  int centre_y() const { return (y1 + y2) / 2; }
  int width() const { return x2 - x1 + 1; }
};

InkBox InkOf(const gfx::Graphics& g, int page, int colour) {
  const uint8_t* pixels = g.page_pixels(page);
  InkBox box;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      if (pixels[static_cast<size_t>(y) * g.width() + x] != colour) continue;
      box.x1 = std::min(box.x1, x);
      box.x2 = std::max(box.x2, x);
      box.y1 = std::min(box.y1, y);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box;
}

// The width "text" takes in the Triplex font at `size`.
int TriplexWidth(gfx::Graphics& g, std::string_view text, int size) {
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, size);
  return g.TextWidth(text);
}

constexpr int kCentreX = 319;   // half the 640-pixel screen's largest x
constexpr int kInkSlackPx = 5;  // glyph ink against the text box it is centred by

class WelcomeScreens : public ToolkitTest {
 protected:
  void SetUp() override { Start({}); }
};

TEST_F(WelcomeScreens, WelcomeIsDrawnOutOfSightAndStaysHalfASecondWithoutMusic) {
  // given page 0 on view with something on it
  ui().g.SetActivePage(0);
  ui_test::PaintNoise(ui().g);
  const std::vector<uint8_t> page0 = PageCopy(ui().g, 0);
  const uint64_t start_ms = platform().NowMs();

  ShowWelcomeScreen(ui());

  EXPECT_EQ(ui().g.visual_page(), 1);
  EXPECT_EQ(PageCopy(ui().g, 0), page0) << "the welcome screen is built on page 1 only";
  EXPECT_EQ(platform().NowMs() - start_ms, 500u) << "Music off: half a second";
  EXPECT_TRUE(Tones().empty());

  struct Line {
    int colour, centre_y;
    const char* what;
  };
  for (const Line& line : {Line{11, 20, "WELCOME"}, Line{10, 80, "TO"}, Line{14, 130, "MORV"}}) {
    const InkBox ink = InkOf(ui().g, 1, line.colour);
    ASSERT_FALSE(ink.empty()) << line.what;
    EXPECT_NEAR(ink.centre_x(), kCentreX, kInkSlackPx) << line.what;
    EXPECT_NEAR(ink.centre_y(), line.centre_y, kInkSlackPx) << line.what;
  }
  // The subtitle: four lines in colour 13 centred on y 240, 280, 305 and 330.
  const InkBox subtitle = InkOf(ui().g, 1, 13);
  EXPECT_NEAR(subtitle.centre_x(), kCentreX, kInkSlackPx);
  EXPECT_LT(subtitle.y1, 240);
  EXPECT_GT(subtitle.y1, 225);
  EXPECT_GT(subtitle.y2, 330);
  EXPECT_LT(subtitle.y2, 349) << "descenders of the last line stay on the screen";
  for (std::string_view line : kWelcomeSubtitle) EXPECT_LE(line.size(), 21u) << line;
}

TEST_F(WelcomeScreens, SubsystemWelcomeNamesTheSubsystemAndItsProgramNumber) {
  const struct {
    int k;
    std::string_view name;
  } cases[] = {{1, "SAMPLE DESIGN"}, {2, "SIMPLE SAMPLE"}, {3, "UNIVARIATE EXPERIMENTS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(SubsystemWelcomeName(c.k), c.name);
    const uint64_t start_ms = platform().NowMs();
    ShowSubsystemWelcome(ui(), c.k);
    EXPECT_EQ(ui().g.visual_page(), 1);
    EXPECT_EQ(platform().NowMs() - start_ms, 500u);

    // "Welcome" at y 20, "to" 90 lower, the name 90 lower, "MORV Program k" 90 lower.
    const InkBox welcome = InkOf(ui().g, 1, 11), to = InkOf(ui().g, 1, 10),
                 name = InkOf(ui().g, 1, 14), program = InkOf(ui().g, 1, 13);
    EXPECT_NEAR(welcome.centre_y(), 20, kInkSlackPx);
    EXPECT_NEAR(to.centre_y(), 110, kInkSlackPx);
    EXPECT_NEAR(name.centre_y(), 200, kInkSlackPx);
    EXPECT_NEAR(program.centre_y(), 290, kInkSlackPx + 3) << "the g of Program hangs below";
    for (const InkBox& ink : {welcome, to, name, program}) {
      EXPECT_NEAR(ink.centre_x(), kCentreX, kInkSlackPx);
    }
    // The name and the program line are the texts they should be, by their widths (the
    // ink lacks the side bearings of the first and last letters).
    EXPECT_NEAR(name.width(), TriplexWidth(ui().g, c.name, 5), 2 * kInkSlackPx);
    const std::string program_line = "MORV Program" + IntTextPadded(c.k);
    EXPECT_EQ(program_line, "MORV Program " + std::to_string(c.k));
    EXPECT_NEAR(program.width(), TriplexWidth(ui().g, program_line, 4), 2 * kInkSlackPx);
  }
}

// Main-menu choices 1..3 with a subsystem of the test's own in place of the real one.
class SubsystemReturn : public ToolkitTest {
 protected:
  void SetUp() override {
    Start({});
    ui().menu().marker_item = 1;
    ui().menu().current_item = 2;
    DrawMainScreen(ui());
  }
  void CarryOut(int item) { CarryOutMainChoice(ui(), subsystems_, item); }
  // Pixel of item i's highlight frame (left edge) and of its round marker, on page 0.
  int FrameOf(int i) { return ui_test::Pixel(ui().g, 24, 240 + 11 * i, 0); }
  int MarkerOf(int i) { return ui_test::Pixel(ui().g, 22, 240 + 11 * i, 0); }

  inline static int kind_inside = -1;
  SubsystemTable subsystems_;  // no subsystem until a test puts one in
};

TEST_F(SubsystemReturn, LeavingASubsystemRedrawsTheMainScreenWithItsItemHighlightedAndMarked) {
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    subsystems_[k - 1] = [this] {
      kind_inside = ui().menu().menu_kind;
      ui().loop().leave_subsystem = ui().loop().leave_menu = true;  // as ConfirmMainMenu's YES
    };
    CarryOut(k);
    EXPECT_EQ(kind_inside, k) << "MenuKind is the subsystem's number while it runs";
    EXPECT_EQ(ui().menu().menu_kind, 0);
    EXPECT_EQ(ui().menu().current_item, k);
    EXPECT_EQ(ui().menu().marker_item, k);
    EXPECT_FALSE(ui().loop().leave_menu || ui().loop().leave_subsystem || ui().loop().quit_program)
        << "the main loop goes on";
    EXPECT_EQ(ui().g.visual_page(), 0) << "the main screen replaced the welcome screen";
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(FrameOf(i), i == k ? 12 : 1) << "frame of item " << i;
      EXPECT_EQ(MarkerOf(i), i == k ? 15 : 1) << "marker of item " << i;
    }
    EXPECT_EQ(ui_test::Pixel(ui().g, 5, 241, 0), 11) << "area 3 is the active area";
    EXPECT_EQ(ui_test::Pixel(ui().g, 189, 241, 0), 0) << "and area 4 is not";
  }
}

TEST_F(SubsystemReturn, QuittingInsideASubsystemEndsWithoutRedrawingTheMainScreen) {
  subsystems_[1] = [this] {
    ui().loop().quit_program = ui().loop().leave_subsystem = ui().loop().leave_menu = true;
  };
  const std::vector<uint8_t> main_screen = PageCopy(ui().g, 0);
  CarryOut(2);
  EXPECT_TRUE(ui().loop().quit_program);
  EXPECT_EQ(ui().g.visual_page(), 1) << "the subsystem's welcome page is the last one shown";
  EXPECT_EQ(PageCopy(ui().g, 0), main_screen) << "the main screen was not rebuilt";
}

TEST_F(SubsystemReturn, TheSetupMenuIsEnteredWithTheMarkerOnItem4AndTheScreenKept) {
  subsystems_[3] = [this] { kind_inside = ui().menu().menu_kind; };
  kind_inside = -1;
  CarryOut(4);
  EXPECT_EQ(kind_inside, 0);
  EXPECT_EQ(ui().menu().marker_item, 4);
  EXPECT_EQ(MarkerOf(4), 15);
  EXPECT_EQ(FrameOf(1), 12) << "the highlight stays where it was";
  EXPECT_EQ(ui().g.visual_page(), 0);
}

TEST(MainItemText, EveryChoiceHasFourLinesNumberedAndFittingTheBox) {
  for (int item = 1; item <= kMainItems; ++item) {
    const auto lines = MainItemText(item);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 3), std::to_string(item) + ". ");
    // 8 pixels a character from area 4's left + 20 to its right - 5.
    for (std::string_view line : lines) EXPECT_LE(line.size() * 8, 447u - 25u) << line;
  }
  EXPECT_TRUE(MainItemText(0).empty());
  EXPECT_TRUE(MainItemText(5).empty());
  EXPECT_EQ(CreditsLine(6), "Design & Concept by:");
  EXPECT_EQ(CreditsLine(16), "Written Under a Grant From:");
  for (int line : {3, 5, 8, 13, 15}) EXPECT_TRUE(CreditsLine(line).empty()) << line;
}

}  // namespace
}  // namespace morv
