// The setup menu (main-menu item 4) of the real program, run headless with scripts: the
// cells and their values on screen, the keys and the mouse, the beeps in the speaker log,
// the setup file's bytes after "Update", and the settings in memory after leaving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/png.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/screen_layout.h"
#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

// The cells as the setup menu places them: value text right end and bottom, relative to
// area 4 inset by 5, and the width of the highlight frame.
struct CellPlace {
  int x, y, frame_width;
};
// In the order of the enum below, so cell c is at index c - 1. The first five stand in one column,
// 11 pixels apart; Update stands alone to the right, level with Music.
constexpr CellPlace kCells[] = {
    {160, 22, 28}, {160, 33, 28}, {160, 44, 67}, {160, 55, 35}, {160, 66, 67}, {250, 22, 50},
};
// Counts from 1, which leaves 0 free as HighlightedCell's answer for no single cell.
enum Cell { kMusic = 1, kSounds, kPrinter, kPort, kNumbers, kUpdate };

const Rect kHelpAreaRect = AreaBoundsFor(kHelpArea, 0);

int ValueRight(int cell) {
  return kHelpAreaRect.x1 + 5 + kCells[cell - 1].x;
}
int ValueBottom(int cell) {
  return kHelpAreaRect.y1 + 5 + kCells[cell - 1].y;
}
// The left edge of the cell's highlight frame, and a press inside the frame.
int FrameLeft(int cell) {
  // The frame's right edge lies one pixel right of the value's end. For Music, 160 + 1 - 28 puts
  // the left edge at 133 within the inset area.
  return ValueRight(cell) + 1 - kCells[cell - 1].frame_width;
}
// Two pixels left of the value's end and four above its bottom is inside even the narrowest frame,
// which is 28 wide.
std::string ClickOn(int cell) {
  return "click " + std::to_string(ValueRight(cell) - 2) + " " +
         std::to_string(ValueBottom(cell) - 4);
}

// The highlighted cell (frame in colour 12), 0 when none or more than one.
int HighlightedCell(const host::PngImage& shot) {
  int found = 0;
  for (int cell = 1; cell <= 6; ++cell) {
    // One pixel of the left edge stands for the whole frame. Five above the value's bottom keeps
    // the probe within its own row, as rows are 11 apart.
    if (shot.At(FrameLeft(cell), ValueBottom(cell) - 5) != 12) continue;
    // A second frame means the old highlight was not erased, so the answer is 0 and a test that
    // expects a cell fails.
    if (found != 0) return 0;
    found = cell;
  }
  return found;
}

// True when the shot holds `text` in the 8 x 8 font in `colour` exactly where the
// graphics library writes it (aligned as given, its bottom on y): every pixel of the
// glyphs in that colour and no other pixel around them.
::testing::AssertionResult ShowsText(const host::PngImage& shot, int x, int y,
                                     std::string_view text, int colour,
                                     gfx::HJustify justify = gfx::HJustify::Right) {
  // The expected text is drawn on a page of its own, which then serves as a mask for the shot.
  // This way the test needs no stored pictures of glyphs.
  gfx::Graphics g;
  gfx::Driver driver = gfx::Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  // The colour here only has to differ from the background 0; the colour wanted in the shot is
  // compared separately below.
  g.SetColor(15);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(justify, gfx::VJustify::Bottom);
  g.OutTextXY(x, y, text);
  const uint8_t* ink = g.page_pixels(g.active_page());
  // The bounds start inside out, so the first inked pixel sets all four, and x2 is still -1 if
  // nothing was drawn.
  int x1 = g.width(), y1 = g.height(), x2 = -1, y2 = -1;
  for (int py = 0; py < g.height(); ++py) {
    for (int px = 0; px < g.width(); ++px) {
      if (ink[py * g.width() + px] == 0) continue;
      x1 = std::min(x1, px), y1 = std::min(y1, py), x2 = std::max(x2, px), y2 = std::max(y2, py);
    }
  }
  // Without this check a text of blanks would pass: the loops below would run over no pixels and
  // find no difference.
  if (x2 < 0) return ::testing::AssertionFailure() << "no ink for \"" << text << "\"";
  // The box is one pixel larger than the ink on each side, so a remnant of an older value in the
  // same colour that touches the text is noticed. Text further away is not looked at.
  for (int py = y1 - 1; py <= y2 + 1; ++py) {
    for (int px = x1 - 1; px <= x2 + 1; ++px) {
      const bool glyph = ink[py * g.width() + px] != 0;
      // Fails both ways: a glyph pixel that lacks the colour, and a pixel beside the glyphs that
      // has it. Other colours in the background do not matter.
      if (glyph != (shot.At(px, py) == colour)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" in colour " << colour << ": pixel (" << px << ", " << py
               << ") is " << int{shot.At(px, py)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsValue(const host::PngImage& shot, int cell, std::string_view text,
                                      int colour) {
  return ShowsText(shot, ValueRight(cell), ValueBottom(cell), text, colour);
}

std::string Bytes(std::initializer_list<uint8_t> bytes) {
  // Built from a range, so zero bytes are kept; a string made from a plain character pointer would
  // end at the first one.
  return std::string(bytes.begin(), bytes.end());
}

// The times of the wrong-key beeps (200 Hz) in a speaker log.
std::vector<uint64_t> BeepTimes(const std::vector<host::ToneChange>& tones) {
  std::vector<uint64_t> times;
  for (const host::ToneChange& tone : tones) {
    if (tone.frequency_hz == 200) times.push_back(tone.time_ms);
  }
  return times;
}
// How many message jingles (c d c d from 523 Hz, a rest between the notes) a speaker
// log holds.
int Jingles(const std::vector<host::ToneChange>& tones) {
  int count = 0;
  // The rests take the entries between the notes, so four notes span seven entries, at i, i + 2, i
  // + 4 and i + 6. Adding to i rather than subtracting from the unsigned size keeps a log of fewer
  // than seven entries from wrapping round.
  for (size_t i = 0; i + 6 < tones.size(); ++i) {
    if (tones[i].frequency_hz == 523 && tones[i + 2].frequency_hz == 587 &&
        tones[i + 4].frequency_hz == 523 && tones[i + 6].frequency_hz == 587) {
      ++count;
      // With the loop's own step this moves past all seven entries, so no note counts twice. Six
      // alternating notes in 11 entries give one jingle; without the skip, the match at entry 4
      // would make it two.
      i += 6;
    }
  }
  return count;
}

// Main-menu item i's frame (left edge at x 24) and the quit question's red fill.
int MenuItemFrame(const host::PngImage& shot, int i) {
  // Colour 12 here means highlighted, and colour 1 means the frame is gone.
  return shot.At(24, 240 + 11 * i);
}
constexpr int kQuestionX = 250, kQuestionY = 165;

class SetupMenu : public MorvScenario {
 protected:
  std::string Cfg() const { return ReadFile(work_ + "MORV.CFG"); }
  // Opens the setup menu, types the keys and gives the screen as it is then.
  host::PngImage AfterKeys(const std::vector<std::string>& keys) {
    // Key 4 on the main menu opens the setup menu with Music highlighted, so the keys given start
    // from cell 1. The directory is not emptied here: a setup file left by an earlier call is what
    // the next one reads.
    std::vector<std::string> script = {"key 4"};
    script.insert(script.end(), keys.begin(), keys.end());
    script.push_back(ShotLine("after"));
    const MorvRun run = Run({}, script);
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns void.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return ReadShot("after");
  }
};

// Names a table case in the failure trace; the case with no keys gives an empty text.
std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += key + "; ";
  return text;
}

TEST_F(SetupMenu, OpensInArea4WithTheLabelsTheValuesAndMusicHighlighted) {
  // The bytes are Music, Sounds, printer, port, number format and mouse. These stand for YES, NO,
  // LASERJET, LPT3 and Exponent, mostly unlike the defaults, so values not read from the file
  // would show.
  WriteSetup(Bytes({1, 0, 2, 3, 6, 1}));
  const MorvRun run = Run({}, {"key 4", ShotLine("open")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage shot = ReadShot("open");

  EXPECT_EQ(shot.At(189, 241), 11) << "area 4 is the active area";
  EXPECT_EQ(shot.At(5, 241), 0) << "and area 3 is not";
  EXPECT_EQ(MenuItemFrame(shot, 4), 1) << "item 4 lost its highlight";
  EXPECT_EQ(shot.At(22, 240 + 44), 15) << "item 4 keeps its marker";
  EXPECT_EQ(HighlightedCell(shot), kMusic);

  const int left = kHelpAreaRect.x1 + 5, top = kHelpAreaRect.y1 + 5;
  // Left-aligned, unlike the values and labels, so x is where the text starts.
  EXPECT_TRUE(ShowsText(shot, left + 10, top + 11,
                        "Setup Menu:         Use Space Bar to toggle options!", 12,
                        gfx::HJustify::Left));
  // The padding to seven characters matters because labels are right-aligned: two trailing blanks
  // move the letters of "Music" 16 pixels left, so that all labels start at the same x.
  const char* labels[] = {"Music  ", "Sounds ", "Printer", "Port   ", "Numbers"};
  for (int cell = kMusic; cell <= kNumbers; ++cell) {
    EXPECT_TRUE(ShowsText(shot, ValueRight(cell) - 80, ValueBottom(cell), labels[cell - 1], 12));
  }
  EXPECT_TRUE(ShowsValue(shot, kMusic, "YES", 11)) << "the highlighted value";
  EXPECT_TRUE(ShowsValue(shot, kSounds, "NO", 14));
  EXPECT_TRUE(ShowsValue(shot, kPrinter, "LASERJET", 14));
  EXPECT_TRUE(ShowsValue(shot, kPort, "LPT3", 14));
  EXPECT_TRUE(ShowsValue(shot, kNumbers, "Exponent", 14));
  EXPECT_TRUE(ShowsValue(shot, kUpdate, "Update", 14));
}

TEST_F(SetupMenu, ValuesNoneOfTheNamesFitShowAStar) {
  // Printer 7, port 0 and number format 9 have no name. The menu must still open and show them.
  WriteSetup(Bytes({0, 0, 7, 0, 9, 1}));
  const MorvRun run = Run({}, {"key 4", ShotLine("open")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage shot = ReadShot("open");
  for (int cell : {kPrinter, kPort, kNumbers}) EXPECT_TRUE(ShowsValue(shot, cell, "*", 14)) << cell;
}

TEST_F(SetupMenu, ArrowsTabAndEnterMoveTheHighlightRoundTheCells) {
  // Up from Music wraps to Update and Down from Update wraps to Music. Tab jumps to Update from
  // any other cell tried here, and from Update to Music. Enter steps on like Down, so five of them
  // end on Update without saving.
  const struct {
    std::vector<std::string> keys;
    int cell;
  } cases[] = {
      {{}, kMusic},
      {{"key Down"}, kSounds},
      {{"key Right", "key Right"}, kPrinter},
      {{"key Up"}, kUpdate},
      {{"key Left", "key Left"}, kNumbers},
      {{"key Up", "key Down"}, kMusic},
      {{"key Tab"}, kUpdate},
      {{"key Down", "key Down", "key Tab"}, kUpdate},
      {{"key Tab", "key Tab"}, kMusic},
      {{"key Enter", "key Enter", "key Enter"}, kPort},
      {{"key Enter", "key Enter", "key Enter", "key Enter", "key Enter"}, kUpdate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.keys));
    const host::PngImage shot = AfterKeys(c.keys);
    EXPECT_EQ(HighlightedCell(shot), c.cell);
    // Music is checked in every case because it is highlighted at the start: it must turn from 11
    // to 14 when the highlight leaves it.
    EXPECT_TRUE(ShowsValue(shot, kMusic, "NO", c.cell == kMusic ? 11 : 14))
        << "the old cell's value back in colour 14";
  }
  // No setup file was written by the test, so these are the defaults the program itself puts
  // there. All cases ran in the same directory, so a change saved by any of them would remain
  // here.
  EXPECT_EQ(Cfg(), Bytes({0, 0, 1, 1, 5, 1})) << "moving saves nothing";
}

TEST_F(SetupMenu, SpaceSevenTimesOnNumbersGoesRoundEveryFormatBackToTheFirst) {
  // Up twice from Music goes over Update to Numbers.
  std::vector<std::string> script = {"key 4", "key Up", "key Up"};
  // Shot 0 is taken before the first Space, so shot i shows the state after i presses. Seven
  // formats and seven presses make the last shot equal the first.
  for (int i = 0; i <= 7; ++i) {
    if (i > 0) script.push_back("key Space");
    script.push_back(ShotLine("numbers" + std::to_string(i)));
  }
  const MorvRun run = Run({}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const char* seen[] = {"Generic", "Exponent", "Fixed 0", "Fixed 1",
                        "Fixed 2", "Fixed 3",  "Fixed 4", "Generic"};
  for (int i = 0; i <= 7; ++i) {
    const host::PngImage shot = ReadShot("numbers" + std::to_string(i));
    EXPECT_EQ(HighlightedCell(shot), kNumbers);
    EXPECT_TRUE(ShowsValue(shot, kNumbers, seen[i], 11)) << "after " << i << " Space";
  }
}

TEST_F(SetupMenu, SpaceStepsEachSettingAndYesNoSetMusicAndSounds) {
  // The starting values are the defaults NO, NO, EPSON and LPT1, since no case saves and the next
  // run reads the same file. Three Ups reach Port by way of Update and Numbers. On the printer y
  // and n change nothing, which is why EPSON is expected there.
  const struct {
    std::vector<std::string> keys;  // after the opening, on cell 1
    int cell;
    const char* value;
  } cases[] = {
      {{"key Space"}, kMusic, "YES"},
      {{"key Space", "key Space"}, kMusic, "NO"},
      {{"key y"}, kMusic, "YES"},
      {{"key Y", "key N"}, kMusic, "NO"},
      {{"key Down", "key Y"}, kSounds, "YES"},
      {{"key Down", "key y", "key n"}, kSounds, "NO"},
      {{"key Down", "key Down", "key Space"}, kPrinter, "LASERJET"},
      {{"key Down", "key Down", "key Space", "key Space"}, kPrinter, "EPSON"},
      {{"key Down", "key Down", "key y", "key n"}, kPrinter, "EPSON"},
      {{"key Up", "key Up", "key Up", "key Space"}, kPort, "LPT2"},
      {{"key Up", "key Up", "key Up", "key Space", "key Space"}, kPort, "LPT3"},
      {{"key Up", "key Up", "key Up", "key Space", "key Space", "key Space"}, kPort, "LPT1"},
      {{"key Up", "key Up", "key Up", "key 2"}, kPort, "LPT2"},
      {{"key Up", "key Up", "key Up", "key 3", "key 1"}, kPort, "LPT1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.keys));
    EXPECT_TRUE(ShowsValue(AfterKeys(c.keys), c.cell, c.value, 11));
  }
}

TEST_F(SetupMenu, DigitsSetOnlyThePortAndOtherKeysBeep) {
  WriteSetup(Bytes({0, 1, 1, 1, 5, 1}));  // Sounds on, for the beeps
  const MorvRun run =
      Run({SpeakerOption()},
          {"key 4",  ShotLine("start"), "key 2",          "key y", ShotLine("music"), "key Up",
           "key Up", "key Up",          ShotLine("port"), "key 2", ShotLine("lpt2"),  "key 4",
           "key *",  "key a",           "key F1",         "key 0", "key Tab",         "key Space",
           "key 1",  "key n",           ShotLine("end")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(ShowsValue(ReadShot("music"), kMusic, "YES", 11)) << "y set Music";
  EXPECT_TRUE(ShowsValue(ReadShot("lpt2"), kPort, "LPT2", 11)) << "2 on Port at once";
  const host::PngImage end = ReadShot("end");
  // In colour 14, as Tab has moved the highlight away from Port by now.
  EXPECT_TRUE(ShowsValue(end, kPort, "LPT2", 14)) << "4 changed nothing";
  EXPECT_TRUE(ShowsValue(end, kUpdate, "Update", 11));

  // Beeps: 4, *, a, F1 and 0 on Port, then Space on Update; "2" and "y" on Music, "1"
  // and "n" on Update, nothing. Each beep is 200 ms of 200 Hz, one after the other.
  const std::vector<uint64_t> beeps = BeepTimes(Tones());
  // Stops here on a wrong count, so the spacing below is checked on the six beeps that are meant.
  ASSERT_EQ(beeps.size(), 6u);
  for (size_t i = 1; i < beeps.size(); ++i) EXPECT_GE(beeps[i] - beeps[i - 1], 200u);
  EXPECT_EQ(Jingles(Tones()), 0) << "nothing was saved";
  // Music and the port did change in memory, so equal bytes show that only Update writes the file.
  EXPECT_EQ(Cfg(), Bytes({0, 1, 1, 1, 5, 1}));
}

TEST_F(SetupMenu, UpdateWritesTheSettingsInMemorySwitchesIncludedAndSaysSo) {
  WriteSetup(Bytes({0, 1, 1, 1, 5, 1}));
  // The switches: no sounds, the LaserJet on LPT3, exponential numbers, no mouse. Then
  // Music on, the port round to LPT1, and Enter on "Update".
  const MorvRun run = Run({SpeakerOption(), "/NS", "/P2", "/L3", "/EXP", "/NOMOUSE"},
                          {"key 4", "key Space", "key Up", "key Up", "key Up", "key Space",
                           "key Tab", ShotLine("before"), "key Enter", ShotLine("saved")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Cfg(), Bytes({1, 0, 2, 1, 6, 0}));
  const host::PngImage saved = ReadShot("saved");
  EXPECT_EQ(HighlightedCell(saved), kUpdate) << "the highlight stays on Update";
  // Compares the whole picture, so any pixel of the box left behind fails the test.
  EXPECT_EQ(saved.indices, ReadShot("before").indices) << "the message box is gone again";
}

TEST_F(SetupMenu, UpdateSoundsTheMessageAndStaysTwoSeconds) {
  WriteSetup(Bytes({0, 1, 1, 1, 5, 1}));
  // Sounds must be on for this. The * is a wrong key, so its beep marks the moment the program
  // takes input again after the message.
  const MorvRun run = Run({SpeakerOption()}, {"key 4", "key Tab", "key Enter", "key *"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<host::ToneChange> tones = Tones();
  EXPECT_EQ(Jingles(tones), 1);
  ASSERT_FALSE(tones.empty());
  const std::vector<uint64_t> beeps = BeepTimes(tones);
  ASSERT_EQ(beeps.size(), 1u);
  // Measured from the first entry in the log, where the jingle starts, to the beep of the key
  // after it.
  EXPECT_GE(beeps[0] - tones.front().time_ms, 2000u) << "the next key waits for the message";
  EXPECT_EQ(Cfg(), Bytes({0, 1, 1, 1, 5, 1}));
}

TEST_F(SetupMenu, EscLeavesWithoutSavingAndTheChangesStayForTheRun) {
  const MorvRun run =
      Run({LptOption()}, {"key 4", "key Down", "key Down", "key Space", "key Down", "key 2",
                          "key Down", "key Space", "key Esc", ShotLine("back"), "key 4",
                          ShotLine("again"), "key Esc", "key Alt-P", "key y", "wait 600000"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The defaults again, although three settings differ in memory.
  EXPECT_EQ(Cfg(), Bytes({0, 0, 1, 1, 5, 1})) << "nothing saved";

  const host::PngImage back = ReadShot("back");
  EXPECT_EQ(MenuItemFrame(back, 4), 12) << "item 4 highlighted again";
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(MenuItemFrame(back, i), 1) << i;
  EXPECT_EQ(back.At(22, 240 + 44), 15) << "and marked";
  EXPECT_EQ(back.At(5, 241), 11) << "area 3 is the active area again";
  EXPECT_EQ(back.At(189, 241), 0);
  EXPECT_TRUE(ShowsText(back, kHelpAreaRect.x1 + 20, kHelpAreaRect.y1 + 30,
                        "4. Configures program for sound, printer and", 11, gfx::HJustify::Left))
      << "item 4's description is back";

  const host::PngImage again = ReadShot("again");
  // All three show in colour 14, because the menu opens with the highlight on Music.
  EXPECT_TRUE(ShowsValue(again, kPrinter, "LASERJET", 14));
  EXPECT_TRUE(ShowsValue(again, kPort, "LPT2", 14));
  EXPECT_TRUE(ShowsValue(again, kNumbers, "Exponent", 14));
  // The next print goes to the LaserJet on LPT2.
  EXPECT_FALSE(PortFileExists(1));
  // These nine characters are an escape, then a PCL cursor move to x 90, y 10, which shows that
  // the printer setting took effect as well as the port.
  EXPECT_EQ(Printed(2).substr(0, 9), "\x1b*p90x10Y");
}

TEST_F(SetupMenu, AltMAndAltXAskFirst) {
  // After NO the script goes on with Space and a second Alt-M, which must be answered from the
  // setup menu; only the YES leads out.
  const MorvRun back = Run({}, {"key 4", "key Alt-M", ShotLine("asked"), "key n", "key Space",
                                "key Alt-M", "key y", ShotLine("main")});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(ReadShot("asked").At(kQuestionX, kQuestionY), 4);
  EXPECT_EQ(MenuItemFrame(ReadShot("main"), 4), 12) << "back on the main menu";
  EXPECT_EQ(ReadShot("main").At(5, 241), 11);

  const MorvRun quit = Run({}, {"key 4", "key Alt-X", "key y", ShotLine("late")});
  EXPECT_EQ(quit.exit_code, 0) << quit.err;
  // Both runs use one directory, but the first takes no shot called "late", so a file of that name
  // could only come from this run.
  EXPECT_FALSE(ShotTaken("late")) << "the program ended at YES";
}

TEST_F(SetupMenu, APressSelectsACellSavesOnUpdateAndGoesBackFromArea3) {
  const MorvRun run =
      Run({}, {"key 4", ClickOn(kPrinter), ShotLine("printer"), "key Space", ClickOn(kMusic),
               ShotLine("music"), "click 400 100", "click 300 330", ShotLine("elsewhere"),
               ClickOn(kUpdate), ShotLine("update"), "click 90 325", ShotLine("quit"), "key n",
               "click 90 305", ShotLine("back")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage printer = ReadShot("printer");
  EXPECT_EQ(HighlightedCell(printer), kPrinter);
  EXPECT_TRUE(ShowsValue(printer, kPrinter, "EPSON", 11)) << "a press only selects";
  const host::PngImage music = ReadShot("music");
  EXPECT_EQ(HighlightedCell(music), kMusic);
  EXPECT_TRUE(ShowsValue(music, kPrinter, "LASERJET", 14));
  // Equal pictures also rule out a moved highlight or an open message.
  EXPECT_EQ(ReadShot("elsewhere").indices, music.indices)
      << "presses in area 5 and in area 4 off the cells do nothing";
  EXPECT_EQ(HighlightedCell(ReadShot("update")), kUpdate);
  // Only the third byte differs from the defaults: the printer, stepped once from 1 to 2.
  EXPECT_EQ(Cfg(), Bytes({0, 0, 2, 1, 5, 1})) << "the press on Update saved";
  EXPECT_EQ(ReadShot("quit").At(kQuestionX, kQuestionY), 4) << "the quit strip asks";
  const host::PngImage back = ReadShot("back");
  EXPECT_EQ(back.At(5, 241), 11) << "a press in area 3 goes back";
  EXPECT_EQ(MenuItemFrame(back, 4), 12) << "with item 4 highlighted";
}

// Sets or clears the immutable attribute (which even root cannot write through); false
// when the file system or the process cannot.
bool SetImmutable(const std::string& path, bool immutable) {
  // Read-only is enough for the ioctl calls, and it is the only way in once the file is immutable:
  // opening it for writing would fail, and the attribute could not be cleared again.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  // The present flags are read first so that only this one bit changes and the file's other
  // attributes are kept.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// Keeps a file immutable for its lifetime, so the test's directory can still be removed.
class ImmutableFile {
 public:
  // Uses path_ and not the parameter, which has been moved from by then.
  explicit ImmutableFile(std::string path)
      : path_(std::move(path)), set_(SetImmutable(path_, true)) {}
  // Runs when the test body ends, also on a skip or a failed ASSERT, and so before the fixture
  // removes its directory. Nothing is undone if the attribute was never set.
  ~ImmutableFile() {
    if (set_) SetImmutable(path_, false);
  }
  bool set() const { return set_; }

 private:
  // Must stay declared before set_, whose initialiser reads it.
  std::string path_;
  bool set_;
};

TEST_F(SetupMenu, AFileThatCannotBeWrittenIsLeftAsItWasAndTheChangesStayInMemory) {
  const std::string stored = Bytes({0, 1, 1, 1, 5, 1});
  WriteSetup(stored);
  const ImmutableFile locked(work_ + "MORV.CFG");
  // Setting the attribute needs a privilege and a file system that supports it, so the test is
  // skipped where either is lacking.
  if (!locked.set()) GTEST_SKIP() << "this file system cannot make a file immutable";
  const MorvRun run =
      Run({SpeakerOption()}, {"key 4", "key Up", "key Up", "key Space", "key Tab", "key Enter",
                              ShotLine("failed"), "key Esc", "key 4", ShotLine("again")});
  // A failed save must not end the program.
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Cfg(), stored);
  // The stored file has Sounds on, so the message about the failure can be heard in the log.
  EXPECT_EQ(Jingles(Tones()), 1) << "a message was shown";
  EXPECT_EQ(HighlightedCell(ReadShot("failed")), kUpdate);
  // The file still holds format 5, Generic, so Exponent can only have come from memory.
  EXPECT_TRUE(ShowsValue(ReadShot("again"), kNumbers, "Exponent", 14));
}

}  // namespace
}  // namespace morv::scenario
