// Key codes, the key reader with its Alt-P print question, the menu box geometry and
// drawing, and the menu loop driven by keys and the mouse.
#include <functional>
#include <string>
#include <vector>

#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/toolkit_state.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::PageCopy;
using ui_test::PaintNoise;
using ui_test::Pixel;
using ui_test::ToolkitTest;

// Keys with a character give its ASCII code. The others give 300 plus the scan code: Alt-P has
// scan code 25 and becomes 325, Up has 72 and becomes 372. The offset keeps them clear of the
// character codes, as 'P' alone would be 80.
TEST(KeyCode, ExtendedKeysGet300PlusTheirScanCode) {
  struct Case {
    const char* name;
    uint16_t code;
  };
  const Case cases[] = {
      {"Enter", 13}, {"Esc", 27},   {"Tab", 9},    {"Backspace", 8}, {"Space", 32},  {"a", 97},
      {"Y", 89},     {"*", 42},     {"7", 55},     {"Alt-X", 345},   {"Alt-M", 350}, {"Alt-P", 325},
      {"Up", 372},   {"Down", 380}, {"Left", 375}, {"Right", 377},   {"Ins", 382},   {"Del", 383},
      {"F3", 361},   {"F6", 364},   {"F10", 368},
  };
  for (const Case& c : cases) {
    const std::optional<host::PcKey> key = host::KeyFromName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(KeyCode(*key), c.code) << c.name;
  }
}

// One expected rectangle for a menu kind and an item, with items counted from 1.
struct RectCase {
  int kind;
  int item;
  Rect expected;  // x1, y1, x2, y2
};

// The geometry reads only the menu kind and the screen offset: no screen, no input.
class MenuGeometry : public ::testing::Test {
 protected:
  // The order of these members matters: ui_ is made from fresh_ and host_, so both must be
  // declared, and thus built, before it.
  std::unique_ptr<host::Platform> host_ = host::CreateHeadless(host::Options{});
  ui_test::FreshToolkit fresh_;
  Ui& ui_ = fresh_.UseHost(*host_);
  Ui& ui() { return ui_; }
};

// The top of an item is 246 + 11 * (item - 1), so item 6 starts at 301 and item 8 at 323, and the
// bottom lies 10 below the top. The right edge is 164 for kinds 0 and 1 and 154 for kinds 2 and 3.
// The expected values are absolute, which is why the screen offset is set to 0 first.
TEST_F(MenuGeometry, ItemRectanglesAreElevenPixelsApartAndWiderForKinds0And1) {
  ui().display().screen_x_offset = 0;
  const RectCase cases[] = {
      {0, 1, {24, 246, 164, 256}}, {1, 6, {24, 301, 164, 311}}, {2, 1, {24, 246, 154, 256}},
      {2, 8, {24, 323, 154, 333}}, {3, 4, {24, 279, 154, 289}},
  };
  for (const RectCase& c : cases) {
    ui().menu().menu_kind = static_cast<uint8_t>(c.kind);
    EXPECT_EQ(MenuItemRect(ui(), c.item), c.expected) << "kind " << c.kind << " item " << c.item;
  }
}

TEST_F(MenuGeometry, EveryPointOfTheItemColumnBelongsToExactlyOneItem) {
  ui().display().screen_x_offset = 0;
  ui().menu().menu_kind = 2;
  const int top = MenuItemRect(ui(), 1).y1;
  const int bottom = MenuItemRect(ui(), 8).y2;
  // Rectangles include both edges: item 1 ends at y 256 and item 2 starts at 257, so no row is
  // shared or left out. The scan starts 3 pixels above the column and ends 3 below it, where no
  // item may claim the point.
  for (int y = top - 3; y <= bottom + 3; ++y) {
    int holders = 0;
    for (int i = 1; i <= 8; ++i) {
      holders += MenuItemRect(ui(), i).Contains(60, y);
    }
    EXPECT_EQ(holders, (y >= top && y <= bottom) ? 1 : 0) << "y " << y;
  }
}

TEST_F(MenuGeometry, HotSpotsLieUnderTheBoxAndOnTheHelpRows) {
  ui().display().screen_x_offset = 0;
  // Hot spots 1 and 2 are the two strips at the foot of the box. The help rows start at hot spot 3
  // and are 11 pixels apart, so hot spot 8 starts at 245 + 5 * 11 = 300.
  const std::pair<int, Rect> cases[] = {
      {1, {4, 317, 93, 333}},
      {2, {95, 318, 185, 334}},
      {3, {197, 245, 397, 256}},
      {8, {197, 300, 397, 311}},
  };
  for (const auto& [n, expected] : cases) {
    EXPECT_EQ(HotSpotRect(ui(), n), expected) << "hot spot " << n;
  }
}

TEST(MenuLabels, FourTablesOfPaddedLabels) {
  EXPECT_EQ(MenuItemCount(0), 4);
  EXPECT_EQ(MenuItemCount(1), 6);
  EXPECT_EQ(MenuItemCount(2), 8);
  EXPECT_EQ(MenuItemCount(3), 4);
  // A kind beyond the last table has no items, so a loop over its items does nothing.
  EXPECT_EQ(MenuItemCount(4), 0);
  // Within a kind the labels are padded with blanks to one width. "Population " shows this with
  // its trailing blank, which makes it 11 characters.
  const int widths[] = {13, 14, 11, 11};
  for (int kind = 0; kind < kMenuKinds; ++kind) {
    for (std::string_view label : MenuLabels(kind)) {
      EXPECT_EQ(static_cast<int>(label.size()), widths[kind]) << "'" << label << "'";
    }
  }
  EXPECT_EQ(MenuLabels(1)[5], "Sampling Dist.");
  EXPECT_EQ(MenuLabels(3)[0], "Population ");
}

class KeyReaderTest : public ToolkitTest {
 protected:
  // Polls until a key is read (the script plays meanwhile).
  uint16_t NextKey() {
    // The bound keeps a script that runs out of keys from hanging the test. The failure is then
    // reported here, and the caller gets 0.
    for (int round = 0; round < 1000; ++round) {
      if (PollKey(ui())) return ui().keys().last_key;
      IdleWait(ui());
    }
    ADD_FAILURE() << "no key arrived";
    return 0;
  }
  // The counter is static because CountPrint is a static function with no object to count in. It
  // outlives a single test, so a test that uses it sets it to 0 first.
  static inline int prints = 0;
  static void CountPrint(Ui&) { ++prints; }
};

TEST_F(KeyReaderTest, DeliversAsciiAndExtendedCodes) {
  Start({"key F6", "key Up", "key a", "key Alt-X"});
  EXPECT_EQ(NextKey(), 364);
  EXPECT_EQ(NextKey(), 372);
  EXPECT_EQ(NextKey(), 97);
  EXPECT_EQ(NextKey(), 345);
}

// The question swallows both its own key and the answer, so the first key the caller sees is F6,
// or 364. A print is counted for y alone. Noise fills the page beforehand, so that a pixel the
// question fails to put back shows up as a difference.
TEST_F(KeyReaderTest, AltPAsksToPrintAndDeliversNoKey) {
  struct Case {
    const char* answer;
    int prints;
  };
  for (const Case& c : {Case{"n", 0}, Case{"y", 1}, Case{"Esc", 0}}) {
    SCOPED_TRACE(c.answer);
    Start({"key Alt-P", std::string("key ") + c.answer, "key F6"});
    ui().toolkit.print_screen_handler = &CountPrint;
    prints = 0;
    PaintNoise(ui().g);
    const std::vector<uint8_t> before = PageCopy(ui().g, 0);
    EXPECT_EQ(NextKey(), 364);  // the Alt-P and the answer never reach the caller
    EXPECT_EQ(prints, c.prints);
    EXPECT_FALSE(ui().keys().print_busy);
    EXPECT_TRUE(PageCopy(ui().g, 0) == before) << "the screen under the print question changed";
    // Called by hand so that the next answer starts on a new screen and script. The test framework
    // calls TearDown once more after the test, so it has to bear a repeated call.
    TearDown();
  }
}

TEST_F(KeyReaderTest, YesToPrintWithoutAPrinterUnitOnlyClosesTheBox) {
  // No print handler is installed by this test. The y must still be taken as the answer, so that
  // the next key to arrive is '1'.
  Start({"key Alt-P", "key y", "key 1"});
  EXPECT_EQ(NextKey(), '1');
}

TEST_F(KeyReaderTest, AltPInsideAYesNoBoxIsAnOrdinaryKeyTheBoxIgnores) {
  // The y has to answer the save question. If Alt-P opened a print question inside the box, that
  // question would take the y and the print counter would rise.
  Start({"key Alt-P", "key y"});
  ui().toolkit.print_screen_handler = &CountPrint;
  prints = 0;
  EXPECT_TRUE(Confirm(ui(), "Save the changes?"));
  EXPECT_EQ(prints, 0);
}

// ---- The menu box on screen.
class MenuBoxTest : public ToolkitTest {
 protected:
  void ShowBox(int kind) {
    ui().g.ClearDevice();
    DrawAreaBox(ui(), 3);
    DrawAreaBox(ui(), 4);
    // The kind has to be set before drawing, since the labels and the item rectangles depend on
    // it. A current item of 0 means that no item is highlighted yet.
    ui().menu().menu_kind = static_cast<uint8_t>(kind);
    ui().menu().current_item = 0;
    DrawMenuBox(ui());
  }
  // The colour of the left edge of item i's frame, at the middle of its height.
  int FrameColour(int i) {
    const Rect item = MenuItemRect(ui(), i);
    return Pixel(ui().g, item.x1, (item.y1 + item.y2) / 2);
  }
  // True when some pixel of item i's row has the colour.
  bool RowHas(int i, int colour) {
    const Rect item = MenuItemRect(ui(), i);
    const Rect area = Area(ui(), kMenuArea);
    // The scan leaves out the item's top and bottom rows and stays 5 pixels inside the menu area,
    // so the colours of the area's border are not taken for text.
    for (int y = item.y1 + 1; y < item.y2; ++y) {
      for (int x = area.x1 + 5; x < area.x2 - 5; ++x) {
        if (Pixel(ui().g, x, y) == colour) return true;
      }
    }
    return false;
  }
};

TEST_F(MenuBoxTest, NumbersAndLabelsFillOneRowPerItem) {
  Start({});
  for (int kind = 0; kind < kMenuKinds; ++kind) {
    SCOPED_TRACE(kind);
    ShowBox(kind);
    const int n = MenuItemCount(kind);
    // The loop runs past the last item of the kind, so it also shows that rows without an item
    // hold neither a number nor a label.
    for (int i = 1; i <= kMaxMenuItems; ++i) {
      EXPECT_EQ(RowHas(i, 12), i <= n) << "number of item " << i;
      EXPECT_EQ(RowHas(i, 14), i <= n) << "label of item " << i;
    }
  }
}

TEST_F(MenuBoxTest, HighlightMovesTheFrameAndTheLabelColour) {
  Start({});
  ShowBox(2);
  HighlightMenuItem(ui(), 1, nullptr);
  EXPECT_EQ(ui().menu().current_item, 1);
  EXPECT_EQ(FrameColour(1), 12);
  EXPECT_TRUE(RowHas(1, 11));

  int described = 0;
  // The callback runs after a change of item and receives the new item's number. Passing nullptr,
  // as above, leaves the description out.
  HighlightMenuItem(ui(), 4, [&](Ui&, int item) { described = item; });
  EXPECT_EQ(described, 4);
  EXPECT_EQ(ui().menu().current_item, 4);
  EXPECT_EQ(FrameColour(1), 1);
  EXPECT_FALSE(RowHas(1, 11));
  EXPECT_EQ(FrameColour(4), 12);
  EXPECT_TRUE(RowHas(4, 11));

  // The same item again changes nothing, and does not describe it again.
  described = 0;
  HighlightMenuItem(ui(), 4, [&](Ui&, int item) { described = item; });
  EXPECT_EQ(described, 0);

  // Focus leaves the box: the frame goes, the label is plain again.
  DrawMenuItem(ui());
  EXPECT_EQ(FrameColour(4), 1);
  EXPECT_FALSE(RowHas(4, 11));
  EXPECT_TRUE(RowHas(4, 14));
}

TEST_F(MenuBoxTest, HighlightSoundsTheItemsNoteOnlyWithMusicOn) {
  Start({});
  ShowBox(2);
  ui().setup().music = 1;
  const uint64_t start = platform().NowMs();
  HighlightMenuItem(ui(), 2, nullptr);
  std::vector<host::ToneChange> tones = Tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0], (host::ToneChange{start, 554}));
  EXPECT_EQ(tones[1], (host::ToneChange{start + 87, 0}));  // 100 ms, normal articulation
  ui().setup().music = 0;
  HighlightMenuItem(ui(), 3, nullptr);
  // The log still holds the two changes of item 2. An unchanged size means that highlighting item
  // 3 with music off added nothing.
  EXPECT_EQ(Tones().size(), 2u);
}

TEST_F(MenuBoxTest, MarkerMovesFromItemToItem) {
  Start({});
  ShowBox(1);
  const Rect a = AreaBoundsFor(3, 0);
  // The marker of an item sits at 11 pixels per item below the top of the area: item 3 is probed
  // at 33 and item 5 at 55. Marking the same item twice leaves the marker standing, and moving it
  // paints the old place in colour 1 again.
  MarkMenuItem(ui(), 3);
  EXPECT_EQ(ui().menu().marker_item, 3);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 15, a.y1 + 33), 15);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 18, a.y1 + 33), 15);
  MarkMenuItem(ui(), 3);  // in place
  EXPECT_EQ(Pixel(ui().g, a.x1 + 15, a.y1 + 33), 15);
  MarkMenuItem(ui(), 5);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 15, a.y1 + 33), 1);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 18, a.y1 + 33), 1);
  EXPECT_EQ(Pixel(ui().g, a.x1 + 15, a.y1 + 55), 15);
}

// ---- The menu loop.
struct LoopCase {
  const char* name;
  std::vector<std::string> script;
  int chosen;  // 0 = nothing chosen
  // What the loop's quit_program and leave_subsystem flags should be once the loop has ended.
  bool quit = false;
  bool leave_subsystem = false;
  // Changes the box's options before the loop starts; an empty function leaves the defaults.
  std::function<void(MenuLoopOptions&)> adapt = nullptr;
};

// The centre of item i's rectangle, and of hot spot n, as "X Y".
std::string ItemPoint(Ui& ui, int i) {
  // The rectangle depends on the menu kind and the screen offset, so both must be set before this
  // is called. For item 4 of kind 2 at offset 0 the result is "89 284".
  const Rect item = MenuItemRect(ui, i);
  return std::to_string((item.x1 + item.x2) / 2) + " " + std::to_string((item.y1 + item.y2) / 2);
}
std::string HotSpotPoint(Ui& ui, int n) {
  const Rect spot = HotSpotRect(ui, n);
  return std::to_string((spot.x1 + spot.x2) / 2) + " " + std::to_string((spot.y1 + spot.y2) / 2);
}

class MenuLoopTest : public MenuBoxTest {
 protected:
  int RunLoop(const LoopCase& c) {
    ui().menu().menu_kind = 2;  // for the points below
    Start(c.script);
    ShowBox(2);
    // Item 1 is highlighted without a description, so a describe callback set by a case hears of
    // the moves made by the loop and not of this one.
    HighlightMenuItem(ui(), 1, nullptr);
    int chosen = 0;
    MenuLoopOptions menu;
    // Setting leave_menu ends the loop after the first choice. The item is kept so that the test
    // can compare it; 0 remains when the loop ends in another way.
    menu.choose = [&](int item) {
      chosen = item;
      ui().loop().leave_menu = true;
    };
    // This comes after choose is set, so a case can call choose from its own handlers.
    if (c.adapt) c.adapt(menu);
    MenuLoop(ui(), menu);
    return chosen;
  }
};

TEST_F(MenuLoopTest, KeysAndMouseChooseItemsAndLeave) {
  ui().display().screen_x_offset = 0;
  ui().menu().menu_kind = 2;
  const std::string item4 = ItemPoint(ui(), 4);
  const std::string item6 = ItemPoint(ui(), 6);
  // In the eight-item box the last item reaches into the strips; these points are beside it.
  const std::string quit_strip = "10 325";
  // The eighth item covers x 24 to 154, and the strips below it run from x 4 to 93 and from 95 to
  // 185. At x 10 and x 170 a click therefore meets a strip and not the item.
  const std::string main_strip = "170 326";
  // Hot spot 4 is the second help row, because the rows start at hot spot 3. It matches index 1 of
  // help_row_keys.
  const std::string help_row_2 = HotSpotPoint(ui(), 4);
  // A row gives the script, the item it should choose and, where they differ from false, the two
  // exit flags. Movement starts at item 1 of eight: Up wraps to 8, and Down from there returns to
  // 1.
  const LoopCase cases[] = {
      {"enter takes the highlighted item", {"key Enter"}, 1},
      {"down twice", {"key Down", "key Down", "key Enter"}, 3},
      {"up from the first wraps to the last", {"key Up", "key Enter"}, 8},
      {"down from the last wraps to the first", {"key Up", "key Down", "key Enter"}, 1},
      {"a digit chooses at once", {"key 5"}, 5},
      {"digits beyond the box and other keys are ignored",
       {"key 9", "key 0", "key x", "key F6", "key Left", "key 8"},
       8},
      {"right arrow is ignored by a plain box", {"key Right", "key Down", "key Enter"}, 2},
      {"right arrow is Enter where the box says so",
       {"key Down", "key Right"},
       2,
       false,
       false,
       [](MenuLoopOptions& s) { s.right_is_enter = true; }},
      {"a click on an item", {"click " + item4}, 4},
      {"pointing highlights without a click", {"mouse " + item6, "key Enter"}, 6},
      {"alt-x answered yes", {"key Alt-X", "key y"}, 0, true, true},
      {"alt-x answered no goes on", {"key Alt-X", "key n", "key 2"}, 2},
      {"alt-m answered yes", {"key Alt-M", "key y"}, 0, false, true},
      {"esc in a subsystem box asks as alt-m", {"key Esc", "key y"}, 0, false, true},
      {"esc in the main menu asks to quit",
       {"key Esc", "key y"},
       0,
       true,
       true,
       [](MenuLoopOptions& s) {
         s.escape = EscapeAction::kQuit;
         s.alt_m = false;
       }},
      {"esc in the setup menu closes it",
       {"key Esc"},
       0,
       false,
       false,
       [](MenuLoopOptions& s) { s.escape = EscapeAction::kClose; }},
      {"alt-m does nothing where the box does not offer it",
       {"key Alt-M", "key 3"},
       3,
       false,
       false,
       [](MenuLoopOptions& s) { s.alt_m = false; }},
      {"the quit strip", {"click " + quit_strip, "key y"}, 0, true, true},
      {"the main-menu strip", {"click " + main_strip, "key Y"}, 0, false, true},
      {"the main menu's footer asks to quit on its whole width",
       {"click " + main_strip, "key y"},
       0,
       true,
       true,
       [](MenuLoopOptions& s) { s.footer = FooterStrips::kQuitOnly; }},
      {"a live help row stands for its key",
       {"click " + help_row_2},
       7,
       false,
       false,
       [](MenuLoopOptions& s) { s.help_row_keys[1] = '7'; }},
      {"a dead help row does nothing", {"click " + help_row_2, "key 1"}, 1},
      {"a screen's own key comes before the box's",
       {"key F6"},
       6,
       false,
       false,
       [](MenuLoopOptions& s) {
         // The handler keeps a reference to the options, which works because they live in RunLoop
         // until MenuLoop has returned. Its result tells the box whether the key is used up: false
         // passes the key on, true ends its handling.
         s.on_key = [&s](uint16_t key) {
           if (key != kKeyF6) return false;
           s.choose(6);
           return true;
         };
       }},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are read before TearDown, while the state of this run still exists. The next case
    // must find them cleared.
    EXPECT_EQ(RunLoop(c), c.chosen);
    EXPECT_EQ(ui().loop().quit_program, c.quit);
    EXPECT_EQ(ui().loop().leave_subsystem, c.leave_subsystem);
    TearDown();
  }
}

TEST_F(MenuLoopTest, ArrowKeysMoveTheFrameOnScreen) {
  // From item 1 the keys lead to 2, 3 and back to 2, so items 1 and 3 have to show no frame at the
  // end.
  const LoopCase c{"", {"key Down", "key Down", "key Up", "key Enter"}, 2};
  EXPECT_EQ(RunLoop(c), 2);
  EXPECT_EQ(ui().menu().current_item, 2);
  EXPECT_EQ(FrameColour(2), 12);
  EXPECT_EQ(FrameColour(1), 1);
  EXPECT_EQ(FrameColour(3), 1);
}

TEST_F(MenuLoopTest, APointerRestingOnTheBoxDoesNotUndoTheArrowKeys) {
  ui().display().screen_x_offset = 0;
  ui().menu().menu_kind = 2;
  // Pointing highlights item 2, and two steps down lead to 4. If the resting pointer were applied
  // again on later rounds, the highlight would jump back to 2 before Enter.
  const LoopCase c{"", {"mouse " + ItemPoint(ui(), 2), "key Down", "key Down", "key Enter"}, 4};
  EXPECT_EQ(RunLoop(c), 4);
}

TEST_F(MenuLoopTest, ADescriptionFollowsEveryHighlight) {
  std::vector<int> described;
  const LoopCase c{
      "",    {"key Down", "key Down", "key Up", "key Enter"},
      2,     false,
      false, [&](MenuLoopOptions& s) { s.describe = [&](Ui&, int i) { described.push_back(i); }; }};
  EXPECT_EQ(RunLoop(c), 2);
  // Three moves give three descriptions, and Enter adds none.
  EXPECT_EQ(described, (std::vector<int>{2, 3, 2}));
}

}  // namespace
}  // namespace morv
