// The mouse unit on a scripted pointer: the press latch, hide/show nesting, window and
// position clamping, the coordinate geometry of the reset, and the cursor shapes.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "host/platform.h"
#include "morv/dos/bios.h"
#include "morv/dos/exit_chain.h"
#include "morv/ui/mouse.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

// A platform whose only input is a queue of mouse changes.
class PointerOnlyPlatform : public host::Platform {
 public:
  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override { return 0; }
  void SleepMs(uint32_t) override {}
  std::optional<host::PcKey> PollKey() override { return std::nullopt; }
  // Hands out one queued change per call, oldest first, and nullopt once the queue is empty. A
  // test can therefore line up several changes and let a single look at the mouse take them all
  // in.
  std::optional<host::MouseEvent> PollMouse() override {
    if (events.empty()) return std::nullopt;
    const host::MouseEvent event = events.front();
    events.pop_front();
    return event;
  }
  void FlushKeys() override {}
  void SetFrameSource(host::FrameSource) override {}
  void Present() override { ++presents; }
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t) override {}
  void SetCloseHandler(std::function<void()>) override {}
  void Finish() override {}

  std::deque<host::MouseEvent> events;
  int presents = 0;

 private:
  host::Options options_;
};

class MouseTest : public ::testing::Test {
 protected:
  // Each test starts in the EGA graphics mode with the poll switched on. A test that calls
  // StartInMode again gets a newly started unit without this SetMousePoll call being repeated.
  void SetUp() override {
    fresh_.UseHost(platform_);
    StartInMode(kBiosModeEgaHigh);
    SetMousePoll(ui(), true);
  }
  ui_test::FreshToolkit fresh_;
  Ui& ui() { return *fresh_.ui; }
  // The BIOS record is zeroed and given its mode and column count before the unit starts, because
  // the mouse geometry is worked out from those two values.
  void StartInMode(uint8_t bios_mode, uint16_t text_columns = 80) {
    ui().bios = BiosVideoData{};
    ui().bios.video_mode = bios_mode;
    ui().bios.columns = text_columns;
    StartMouseUnit(ui(), fresh_.exit_chain);
  }
  // Only queues the change. The unit learns of it when a later call such as MouseClicked or
  // MousePoll asks the platform.
  void Move(int x, int y, uint8_t buttons) { platform_.events.push_back({x, y, buttons}); }

  PointerOnlyPlatform platform_;
};

constexpr uint8_t kLeft = host::kLeftButton;
constexpr uint8_t kRight = host::kRightButton;

TEST_F(MouseTest, APressIsLatchedAtEveryChangeToANonZeroButtonState) {
  struct Step {
    uint8_t buttons;
    bool latched;
  };
  const Step steps[] = {
      {kLeft, true},           // left goes down
      {kLeft, false},          // held: no repeat
      {kLeft | kRight, true},  // right joins the left
      {kLeft, true},           // right released, left still held: a change to non-zero
      {0, false},              // the last button released
      {0, false},
  };
  int x = 100;
  // Each step moves x by one, so even the steps with unchanged buttons carry a real change, and
  // MouseX must follow whether or not a press is latched. Calling MouseClicked once per step also
  // clears the latch, so a true result belongs to that step alone.
  for (const Step& step : steps) {
    Move(++x, 50, step.buttons);
    EXPECT_EQ(MouseClicked(ui()), step.latched) << "buttons " << int{step.buttons};
    EXPECT_EQ(MouseX(ui()), x);
  }
}

TEST_F(MouseTest, APressBetweenTwoLooksIsNotLostAndIsReportedOnce) {
  Move(30, 40, 0);
  Move(31, 41, kRight);  // pressed and released before the program looks
  Move(200, 100, 0);
  // This call comes first because it drains all three queued changes. Afterwards the click
  // coordinates still hold the place of the press (31, 41), while the position has moved on to the
  // last change (200, 100).
  EXPECT_TRUE(MouseClicked(ui()));
  EXPECT_EQ(ClickX(ui()), 31);
  EXPECT_EQ(ClickY(ui()), 41);
  EXPECT_EQ(MousePressButtons(ui()), kRight);
  EXPECT_EQ(MouseX(ui()), 200);
  EXPECT_EQ(MouseY(ui()), 100);
  // The call above used up the latch, so the same press must not be reported again.
  EXPECT_FALSE(MouseClicked(ui()));
}

TEST_F(MouseTest, WithoutThePollNothingIsLatched) {
  SetMousePoll(ui(), false);
  Move(10, 10, kLeft);
  EXPECT_FALSE(MouseClicked(ui()));
}

TEST_F(MouseTest, AMouseSwitchedOffNeverReachesTheProgram) {
  MarkMouseAbsent(ui());
  SetMouseWindow(ui(), 5, 10, 634, 339);
  SetMousePos(ui(), 5, 10);
  ShowMouse(ui());
  Move(100, 100, kLeft);
  Move(100, 100, 0);
  EXPECT_FALSE(MousePresent(ui()));
  EXPECT_FALSE(MouseClicked(ui()));
  EXPECT_FALSE(MouseCursorVisible(ui()));
  // 5 is the position set above and also the window's left edge. The queued changes at x 100 would
  // have moved the cursor there if they had got through.
  EXPECT_EQ(MouseX(ui()), 5);
  MouseReset(ui());  // absent for the rest of the run
  EXPECT_FALSE(MousePresent(ui()));
}

// The level is a counter that stops at 0, and the cursor shows only at 0. Traced here: -1 at the
// start, 0 after a show, still 0 after another, -2 after two hides, -1 and still hidden after one
// show, then 0 and visible again.
TEST_F(MouseTest, HideAndShowNestAndTheCursorShowsAtLevelZero) {
  EXPECT_EQ(MouseHideLevel(ui()), -1);
  EXPECT_FALSE(MouseCursorVisible(ui()));
  ShowMouse(ui());
  EXPECT_EQ(MouseHideLevel(ui()), 0);
  EXPECT_TRUE(MouseCursorVisible(ui()));
  ShowMouse(ui());  // not above 0
  EXPECT_EQ(MouseHideLevel(ui()), 0);
  HideMouse(ui());
  HideMouse(ui());
  EXPECT_EQ(MouseHideLevel(ui()), -2);
  ShowMouse(ui());
  EXPECT_FALSE(MouseCursorVisible(ui()));
  // Sampled at level -1, so that only the show that brings the cursor back is measured, not the
  // earlier ones.
  const int presents = platform_.presents;
  ShowMouse(ui());
  EXPECT_TRUE(MouseCursorVisible(ui()));
  EXPECT_GT(platform_.presents, presents);  // the cursor appearing asks for a frame
}

TEST_F(MouseTest, ShapesAreClampedToTheNineteen) {
  // Pairs of requested and resulting shape: everything below 1 becomes 1, everything above 19
  // becomes 19, and both limits pass unchanged.
  const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {12, 12}, {19, 19}, {25, 19}};
  for (const auto& [asked, expected] : cases) {
    SetMouseShape(ui(), asked);
    EXPECT_EQ(MouseShape(ui()), expected) << asked;
  }
}

TEST_F(MouseTest, ThePositionIsClampedToTheWindow) {
  SetMouseWindow(ui(), 5, 10, 634, 339);
  // Each axis is clamped on its own: (-20, 500) gives x 5 from the left edge and y 339 from the
  // bottom edge. The case (5, 339) shows that the edges themselves belong to the window.
  const struct {
    int x, y, expected_x, expected_y;
  } cases[] = {{-20, 500, 5, 339}, {700, -1, 634, 10}, {5, 339, 5, 339}, {320, 175, 320, 175}};
  for (const auto& c : cases) {
    SetMousePos(ui(), c.x, c.y);
    EXPECT_EQ(MouseX(ui()), c.expected_x);
    EXPECT_EQ(MouseY(ui()), c.expected_y);
  }
  // The pointer cannot leave the window either.
  Move(0, 349, 0);
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 5);
  EXPECT_EQ(MouseY(ui()), 339);
}

TEST_F(MouseTest, AWiderWindowLetsTheCursorGoBackToThePointer) {
  // The unit has to remember where the pointer really is, apart from the clamped cursor. The
  // pointer stays at (600, 20) while the small window holds the cursor at (200, 100), and widening
  // the window brings back (600, 20) with no new event in the queue.
  Move(600, 20, 0);
  MousePoll(ui());
  SetMouseWindow(ui(), 100, 100, 200, 200);  // a box holds the cursor at its corner
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 200);
  EXPECT_EQ(MouseY(ui()), 100);
  SetMouseWindow(ui(), 0, 0, 639, 349);
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 600) << "back at the pointer without a move";
  EXPECT_EQ(MouseY(ui()), 20);
  // A cursor the program placed stays there until the mouse moves.
  SetMousePos(ui(), 50, 60);
  // Setting the window again is what sent the cursor back to the pointer above. After SetMousePos
  // it must not, so x stays 50 and does not return to 600.
  SetMouseWindow(ui(), 0, 0, 639, 349);
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 50);
  Move(70, 80, 0);
  MousePoll(ui());
  EXPECT_EQ(MouseX(ui()), 70);
}

TEST(MouseInRect, AllFourEdgesAreInside) {
  // The rectangle runs from (10, 20) to (30, 40). The true cases take the four corners and a point
  // inside; the false ones lie one pixel beyond each side in turn.
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {30, 40, true},  {10, 40, true},  {30, 20, true}, {20, 30, true},
               {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false}};
  for (const auto& c : cases)
    EXPECT_EQ(InRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
  EXPECT_TRUE(InRect(-5, -5, -10, -10, 0, 0));
}

TEST_F(MouseTest, TheResetTakesItsGeometryFromTheBiosVideoMode) {
  struct Case {
    uint8_t mode;
    uint16_t columns;
    bool hercules;
    Rect window;
    int program_x_of_16;  // where driver x 16 lands in program coordinates
    int program_y_of_16;
  };
  // In the text rows a cell is 8 driver pixels and counting starts at 1, so 16 becomes 16 / 8 + 1
  // = 3; with 40 columns a cell is 16 wide, giving 16 / 16 + 1 = 2. In 320-pixel graphics only x
  // is halved, to 8. The two rows for mode 1 differ in column count alone, which shows that the
  // count decides the width, not the mode number.
  const Case cases[] = {
      {kBiosModeColourText, 80, false, {0, 0, 640, 200}, 3, 3},  // text cells, 1-based
      {kBiosModeMonoText, 80, false, {0, 0, 640, 200}, 3, 3},
      {1, 40, false, {0, 0, 320, 200}, 2, 3},  // 40 columns: two driver pixels a dot
      {1, 80, false, {0, 0, 640, 200}, 3, 3},
      {4, 80, false, {0, 0, 639, 199}, 8, 16},                  // 320-pixel graphics
      {13, 80, false, {0, 0, 639, 199}, 8, 16},                 // likewise
      {kBiosModeEgaHigh, 80, false, {0, 0, 639, 349}, 16, 16},  // screen pixels
      {18, 80, false, {0, 0, 639, 479}, 16, 16},
      {kBiosModeMonoText, 80, true, {0, 0, 719, 347}, 16, 16},  // the Hercules screen
  };
  for (const Case& c : cases) {
    StartInMode(c.mode, c.columns);
    // The page must be chosen before the reset, which then takes the Hercules geometry. The same
    // mode constant without this call gives text cells.
    if (c.hercules) SetHerculesPage(ui(), 0);
    MouseReset(ui());
    // The mode is a uint8_t, which a stream would print as a character, hence the int in the
    // messages.
    EXPECT_EQ(MouseWindow(ui()), c.window) << int{c.mode};
    EXPECT_EQ(DriverToProgramX(ui(), 16), c.program_x_of_16) << int{c.mode};
    EXPECT_EQ(DriverToProgramY(ui(), 16), c.program_y_of_16) << int{c.mode};
    // The way back must land on 16 exactly. That works for text too, because 16 is the first
    // driver pixel of its cell: (3 - 1) * 8 = 16.
    EXPECT_EQ(ProgramToDriverX(ui(), c.program_x_of_16), 16) << int{c.mode};
    EXPECT_EQ(ProgramToDriverY(ui(), c.program_y_of_16), 16) << int{c.mode};
    EXPECT_TRUE(MousePresent(ui()));
    // The reset puts the cursor in the middle of the window, rounded down: 0 to 639 gives 319.
    EXPECT_EQ(MouseX(ui()), (c.window.x1 + c.window.x2) / 2);
  }
}

TEST_F(MouseTest, TheHerculesPageSetsTheBiosModeByteAndTheExitHandlerPutsItBack) {
  SetHerculesPage(ui(), 1);
  EXPECT_EQ(ui().bios.video_mode, kBiosModeHercPage1);
  SetHerculesPage(ui(), 0);
  EXPECT_EQ(ui().bios.video_mode, kBiosModeHercPage0);
  EXPECT_TRUE(MouseHercules(ui()));
  // 700 lies beyond a 640-pixel screen, and it comes through unchanged because Hercules
  // coordinates are plain screen pixels.
  EXPECT_EQ(DriverToProgramX(ui(), 700), 700);
  ShowMouse(ui());
  fresh_.exit_chain.Run();
  // The byte goes to monochrome text, not to the EGA mode this fixture started in.
  EXPECT_EQ(ui().bios.video_mode, kBiosModeMonoText);
  EXPECT_FALSE(MouseHercules(ui()));
  EXPECT_FALSE(MousePollInstalled(ui()));
  EXPECT_FALSE(MouseCursorVisible(ui()));
}

TEST_F(MouseTest, TheUnitsExitHandlerRunsAfterTheProgramsOwn) {
  // The unit installs its handler when it starts; the program's comes later and so runs
  // first, while the cursor is still up.
  ShowMouse(ui());
  // Starts false, so the test also fails if the program's handler is never run.
  bool cursor_up_in_program_handler = false;
  fresh_.exit_chain.Install([&] { cursor_up_in_program_handler = MouseCursorVisible(ui()); });
  fresh_.exit_chain.Run();
  EXPECT_TRUE(cursor_up_in_program_handler);
  EXPECT_FALSE(MouseCursorVisible(ui()));
}

TEST_F(MouseTest, TheSavedWindowComesBackWithItsShape) {
  SetMouseShape(ui(), 19);
  SetMouseWindow(ui(), 120, 150, 520, 200);
  const SavedMouseWindow saved = SaveMouseWindow(ui());
  // Shape and window are both changed after saving, so the checks below can only pass if the
  // restore sets them again.
  SetMouseShape(ui(), 1);
  SetMouseWindow(ui(), 0, 0, 639, 349);
  RestoreMouseWindow(ui(), saved.shape, saved.x1, saved.y1, saved.x2, saved.y2);
  EXPECT_EQ(MouseShape(ui()), 19);
  EXPECT_EQ(MouseWindow(ui()), (Rect{120, 150, 520, 200}));
}

TEST(MouseCursorShapes, HotSpotsAsListedAndEveryFigureOutlined) {
  // Shapes are numbered from 1 and this table from 0, hence n - 1 below. A hot spot of -1 lies
  // outside the 16 by 16 figure, up and to the left of it.
  const std::pair<int, int> hot_spots[kMouseShapeCount] = {
      {-1, -1}, {5, 0}, {5, 15}, {0, 3}, {15, 3}, {5, 11}, {5, 0}, {5, 15}, {0, 7}, {15, 7},
      {7, 7},   {7, 7}, {7, 4},  {7, 4}, {7, 8},  {7, 4},  {7, 8}, {7, 8},  {7, 7}};
  for (int n = 1; n <= kMouseShapeCount; ++n) {
    const CursorShape& shape = MouseCursorShape(n);
    EXPECT_EQ(shape.hot_x, hot_spots[n - 1].first) << "shape " << n;
    EXPECT_EQ(shape.hot_y, hot_spots[n - 1].second) << "shape " << n;
    // A set screen-mask bit keeps the screen; otherwise the cursor mask picks white or black.
    // Positions off the 16 by 16 grid count as transparent, so a white pixel on the border fails
    // the outline check. The leftmost pixel is the highest bit: x 0 is 0x8000, x 3 is 0x1000.
    auto kind = [&](int x, int y) {  // 0 transparent, 1 black, 2 white
      if (x < 0 || y < 0 || x > 15 || y > 15) return 0;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> x);
      if (shape.screen_mask[y] & bit) return 0;
      return (shape.cursor_mask[y] & bit) ? 2 : 1;
    };
    int white = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const uint16_t bit = static_cast<uint16_t>(0x8000u >> x);
        // With both bits set, the usual AND followed by XOR would invert the screen pixel, a case
        // that kind() does not tell apart from transparent.
        EXPECT_FALSE((shape.screen_mask[y] & bit) && (shape.cursor_mask[y] & bit))
            << "no inverting pixels, shape " << n;
        if (kind(x, y) != 2) continue;
        ++white;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          EXPECT_NE(kind(x + dx, y + dy), 0)
              << "white touches the screen at " << x << "," << y << " in shape " << n;
        }
      }
    }
    // A figure with no white at all would pass the neighbour check without testing anything.
    EXPECT_GT(white, 4) << "shape " << n;
  }
}

TEST_F(MouseTest, TheCursorIsDrawnAtItsHotSpotWithItsMasks) {
  constexpr int kWidth = 640, kHeight = 350;
  // Filled with 4, which is neither the black 0 nor the white 15 of the cursor, so untouched
  // pixels can be recognised.
  std::vector<uint8_t> frame(kWidth * kHeight, 4);
  SetMouseWindow(ui(), 0, 0, 639, 349);
  SetMousePos(ui(), 100, 100);
  SetMouseShape(ui(), 1);  // hot spot (-1, -1): the figure starts one pixel right and down
  ShowMouse(ui());
  DrawMouseCursor(ui(), frame.data(), kWidth, kHeight, kWidth, 15);
  // Pixels are found at y * width + x. With the position at 100 and a hot spot of -1, the figure
  // starts at 100 - (-1) = 101 on both axes, which is why (100, 100) itself stays 4.
  EXPECT_EQ(frame[101 * kWidth + 101], 0);   // outline at the tip
  EXPECT_EQ(frame[103 * kWidth + 102], 15);  // white inside
  EXPECT_EQ(frame[101 * kWidth + 110], 4);   // transparent: the screen stays
  EXPECT_EQ(frame[100 * kWidth + 100], 4);
  // Near the corner the cursor is clipped, not wrapped.
  SetMousePos(ui(), 639, 349);
  // Here the figure would start at (640, 350), wholly outside the frame. Pixel 0 is where it would
  // turn up if both axes wrapped round.
  DrawMouseCursor(ui(), frame.data(), kWidth, kHeight, kWidth, 15);
  EXPECT_EQ(frame[0], 4);
}

}  // namespace
}  // namespace morv
