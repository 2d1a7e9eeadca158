// The experiment screen of the real program (morv --demo=experiment:POP:SLOT, the screen
// the experiment list opens), run headless on the iris population with a fixed seed:
// the run against morvdb's with the same seed, the displays read back from the shots
// (texts compared with the same font drawn here), the refusals, stopping a run, and
// what a reopened slot shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/png.h"
#include "morv/base/numbers.h"
#include "morv/db/database.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/screen_layout.h"
#include "morv/views/grid.h"
#include "tests/morv/gfx/text_match.h"
#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

constexpr char kSeed[] = "7";
constexpr int kYellow = 14, kLightRed = 12, kWhite = 15;

// One row of the form: variable, type and size as typed ("*" leaves a cell empty).
struct Design {
  std::string variable, type, size;
};

// Where a text is drawn: the viewport's origin, the point, the font and justification.
struct TextPlace {
  int view_x = 0, view_y = 0;
  int x = 0, y = 0;
  int font = gfx::kSmallFont;  // the Small font at size 4, the default font at size 1
  gfx::HJustify h = gfx::HJustify::Right;
  gfx::VJustify v = gfx::VJustify::Bottom;
};

// The shot shows `text` in `colour` where `place` puts it, exactly.
bool ShowsText(const host::PngImage& shot, const TextPlace& place, const std::string& text,
               int colour) {
  const gfx::testing::TextLook look{place.font, place.font == gfx::kSmallFont ? 4 : 1, place.h,
                                    place.v};
  return gfx::testing::ShowsText([&shot](int x, int y) { return shot.At(x, y); },
                                 place.view_x + place.x, place.view_y + place.y, text, colour,
                                 look);
}

// Area 2 inset by 5, where the tables draw.
TextPlace TablePlace(int x, int y) {
  const Rect area = AreaBoundsFor(kUpperRight, 0);
  return TextPlace{area.x1 + 5, area.y1 + 5, x, y};
}

// The frame of form field k, as the grid places it on a 640-pixel screen.
Rect FieldFrame(int k) {
  const Rect area = AreaBoundsFor(kHelpArea, 0);
  const FieldPlace place = FieldPlaceOf(3, k);
  const int c = area.x1 + place.x;
  const int bottom = area.y1 + 5 + place.y;
  return Rect{c - place.frame_width, bottom - 10, c + 6, bottom};
}

// The white dot beside a button (fields 14..25).
bool DotBeside(const host::PngImage& shot, int field) {
  const Rect frame = FieldFrame(field);
  return shot.At(frame.x1 - 6, frame.y1 + 5) == kWhite;
}

bool CursorOn(const host::PngImage& shot, int field) {
  const Rect frame = FieldFrame(field);
  return shot.At(frame.x1, frame.y1) == kLightRed && shot.At(frame.x2, frame.y2) == kLightRed;
}

// Panel slot s's origin on the screen.
struct Point {
  int x, y;
};
Point PanelCorner(int slot) {
  const Rect area = AreaBoundsFor(kUpperRight, 0);
  return {area.x1 + 13 + (slot % 2 == 0 ? 216 : 0), area.y1 + 31 + (slot > 2 ? 104 : 0)};
}

// The ichart's marks in a panel: white pixels whose four neighbours are white too.
int IchartMarks(const host::PngImage& shot, int slot) {
  const Point o = PanelCorner(slot);
  int marks = 0;
  for (int y = o.y + 2; y < o.y + 89; ++y) {
    for (int x = o.x + 23; x < o.x + 205; ++x) {
      if (shot.At(x, y) == kWhite && shot.At(x - 1, y) == kWhite && shot.At(x + 1, y) == kWhite &&
          shot.At(x, y - 1) == kWhite && shot.At(x, y + 1) == kWhite) {
        ++marks;
      }
    }
  }
  return marks;
}

bool SameArea(const host::PngImage& a, const host::PngImage& b, const Rect& r) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

class ExperimentScreen : public MorvScenario {
 protected:
  ExperimentScreen() {
    // Sounds on, music off: the messages' jingles and the beeps are in the speaker log.
    WriteSetup(std::string("\0\1\1\1\5\1", 6));
    const MorvRun imported = RunMorvdb({"import", PlainIris(root_), "--name", "Iris"});
    EXPECT_EQ(imported.exit_code, 0) << imported.err;
  }

  // Opens experiment slot `slot` of population 1 and plays the script.
  MorvRun Open(int slot, const std::vector<std::string>& script) {
    MorvRun run = Run({"--seed=" + std::string(kSeed), SpeakerOption(),
                       "--demo=experiment:1:" + std::to_string(slot)},
                      script);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run;
  }

  // Keys that fill the form from field 1 with up to four designs and S, then go to
  // "Select" and press it; `wait 1` lets the run end before the next line (without it the
  // next key comes during the run).
  static std::vector<std::string> Define(const std::vector<Design>& designs,
                                         const std::string& samples, bool to_the_end = true) {
    std::vector<std::string> keys;
    auto type_in = [&](const std::string& cell) {
      keys.push_back(cell == "*" ? "key *" : "text " + cell);
      keys.push_back("key Enter");
    };
    for (size_t row = 0; row < 4; ++row) {
      const Design d = row < designs.size() ? designs[row] : Design{"*", "SRSN", "*"};
      type_in(d.variable);
      const int spaces = d.type == "SRSW" ? 1 : d.type == "SYS" ? 2 : 0;
      for (int i = 0; i < spaces; ++i) keys.push_back("key Space");
      keys.push_back("key Enter");
      type_in(d.size);
    }
    for (int i = 0; i < 4; ++i) keys.push_back("key Backspace");
    keys.push_back(samples.empty() ? "key *" : "text " + samples);
    keys.push_back("key Tab");
    keys.push_back("key Enter");
    if (to_the_end) keys.push_back("wait 1");
    return keys;
  }

  static std::vector<std::string> Then(std::vector<std::string> first,
                                       const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  }

  // The cursor from "Select" to button field k (14..25) and Enter.
  static std::vector<std::string> PressFromSelect(int k) {
    std::vector<std::string> keys;
    for (int f = 14; f < k; ++f) keys.push_back("key Down");
    keys.push_back("key Enter");
    return keys;
  }

  // The number of timed messages: each plays the message jingle (523 587 523 587), and so
  // does the end of a run's "Preparing!" notice.
  int Jingles() const {
    const std::vector<uint32_t> notes = Notes();
    int count = 0;
    for (size_t i = 0; i + 3 < notes.size(); ++i) {
      if (notes[i] == 523 && notes[i + 1] == 587 && notes[i + 2] == 523 && notes[i + 3] == 587) {
        ++count;
        i += 3;
      }
    }
    return count;
  }

  // The estimate table printed by morvdb (show or run): the rows numbered 1..12, each
  // with its four values.
  static std::vector<std::vector<std::string>> EstimateRows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::vector<std::string> tokens;
      for (std::string w; words >> w;) tokens.push_back(w);
      if (tokens.size() < 5 || tokens[0] != std::to_string(rows.size() + 1)) continue;
      rows.emplace_back(tokens.end() - 4, tokens.end());
    }
    return rows;
  }

  ConditionSet SavedConditions(int slot) const {
    DbContext ctx;
    ctx.work_dir = work_;
    ConditionSet conditions{};
    EXPECT_TRUE(LoadConditions(ctx, 1, slot, conditions));
    return conditions;
  }

  // The numbers of the test's own texts are formatted as the setup the tests write says
  // (its fifth byte).
  static constexpr uint8_t kSetupNumberFormat = kGeneric;

  static int Counted(const ConditionRecord& c) {
    int total = 0;
    for (int j = 0; j < 15; ++j) total += c.histograms[0].counts[j];
    return total;
  }
};

const std::vector<Design> kFourDesigns = {
    {"1", "SRSN", "10"}, {"2", "SRSW", "10"}, {"3", "SYS", "10"}, {"1", "SRSN", "50"}};

TEST_F(ExperimentScreen, ARunGivesMorvdbsNumbersAndTheTableOnScreenShowsThem) {
  Open(3, Then(Define(kFourDesigns, "2000"),
               {ShotLine("ran"), "key Down", "key Down", "key Enter", ShotLine("table")}));
  const MorvRun shown = RunMorvdb({"show", "1", "3"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out.find("Experiment 3 of population 1: Experiment 3, 2000 samples"), 0u)
      << "saved into the slot opened, named after it:\n"
      << shown.out;
  const MorvRun batch =
      RunMorvdb({"run", "1", "--condition", "1:SRSN:10", "--condition", "2:SRSW:10", "--condition",
                 "3:SYS:10", "--condition", "1:SRSN:50", "--samples", "2000", "--seed", kSeed});
  ASSERT_EQ(batch.exit_code, 0) << batch.err;
  const auto rows = EstimateRows(shown.out);
  ASSERT_EQ(rows.size(), 12u) << shown.out;
  EXPECT_EQ(rows, EstimateRows(batch.out)) << "the same seed gives the same numbers";

  const host::PngImage ran = ReadShot("ran");
  EXPECT_TRUE(DotBeside(ran, 17)) << "after a run the panels show Hist.1";
  EXPECT_TRUE(CursorOn(ran, 14)) << "the cursor is back on Select";

  const host::PngImage table = ReadShot("table");
  EXPECT_TRUE(DotBeside(table, 16));
  constexpr int kTableRow[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  for (int r = 0; r < 12; ++r) {
    for (int j = 1; j <= 4; ++j) {
      EXPECT_TRUE(ShowsText(table, TablePlace(150 + 70 * j, 34 + 12 * kTableRow[r]), rows[r][j - 1],
                            kYellow))
          << "row " << r + 1 << ", C" << j;
    }
  }
}

TEST_F(ExperimentScreen, AReopenedSlotShowsItsHistogramsWithTheDotOnSelect) {
  Open(2, Then(Define(kFourDesigns, "2000"), {ShotLine("ran")}));
  Open(2, {ShotLine("reopened"), "key Tab", "key Down", "key Down", "key Down", "key Enter",
           ShotLine("hist1")});
  const host::PngImage ran = ReadShot("ran"), reopened = ReadShot("reopened");
  const Rect area2 = AreaBoundsFor(kUpperRight, 0);
  EXPECT_TRUE(SameArea(ran, reopened, area2)) << "plot kind 3 of the saved conditions";
  EXPECT_TRUE(DotBeside(reopened, 14)) << "the dot on Select";
  EXPECT_FALSE(DotBeside(reopened, 17));
  EXPECT_TRUE(CursorOn(reopened, 1));
  const host::PngImage hist1 = ReadShot("hist1");
  EXPECT_TRUE(SameArea(ran, hist1, area2)) << "Hist.1 draws the same panels again";
  EXPECT_TRUE(DotBeside(hist1, 17));
}

TEST_F(ExperimentScreen, AnEmptySlotRefusesTheResultsUntilARun) {
  Open(5, {ShotLine("empty"), "key Tab", "key Down", "key Down", "key Enter", "wait 3000",
           ShotLine("refused")});
  const host::PngImage empty = ReadShot("empty"), refused = ReadShot("refused");
  EXPECT_EQ(Jingles(), 1) << "Must select samples first!";
  const Rect area2 = AreaBoundsFor(kUpperRight, 0);
  EXPECT_TRUE(SameArea(empty, refused, area2)) << "nothing drawn";
  EXPECT_TRUE(ShowsText(empty,
                        TextPlace{area2.x1, area2.y1, PanelCorner(1).x - area2.x1 + 102,
                                  PanelCorner(1).y - area2.y1 + 45, gfx::kDefaultFont,
                                  gfx::HJustify::Center, gfx::VJustify::Center},
                        "EMPTY SET", kYellow));
  EXPECT_TRUE(DotBeside(refused, 14));
  EXPECT_TRUE(ShowsText(empty,
                        TextPlace{AreaBoundsFor(kHelpArea, 0).x1 + 5,
                                  AreaBoundsFor(kHelpArea, 0).y1 + 5, 200, 66, gfx::kDefaultFont},
                        "2000", kYellow))
      << "a free slot offers 2000 samples";
  EXPECT_EQ(RunMorvdb({"show", "1", "5"}).exit_code, 1) << "nothing saved";
}

TEST_F(ExperimentScreen, DefinitionsThatCannotRunPutTheCursorOnTheirField) {
  struct Case {
    const char* what;
    std::vector<Design> designs;
    std::string samples;
    int field;
  };
  const Case cases[] = {
      {"no variable in any row", {}, "100", 14},
      {"variable 18", {{"18", "SRSN", "5"}}, "100", 1},
      {"an inactive variable", {{"1", "SRSN", "5"}, {"6", "SRSN", "5"}}, "100", 4},
      {"SRSN above N", {{"1", "SRSN", "151"}}, "100", 3},
      {"SYS above N", {{"1", "SRSN", "5"}, {"2", "SYS", "151"}}, "100", 6},
      {"a size of zero", {{"1", "SRSW", "0"}}, "100", 3},
      {"no number of samples", {{"1", "SRSN", "5"}}, "", 13},
  };
  for (const Case& c : cases) {
    StartAfresh();
    WriteSetup(std::string("\0\1\1\1\5\1", 6));
    ASSERT_EQ(RunMorvdb({"import", PlainIris(root_)}).exit_code, 0);
    Open(1, Then(Define(c.designs, c.samples), {"wait 3000", ShotLine("refused")}));
    const host::PngImage shot = ReadShot("refused");
    EXPECT_TRUE(CursorOn(shot, c.field)) << c.what;
    EXPECT_EQ(Jingles(), 1) << c.what << ": its message, and no run";
    EXPECT_NE(RunMorvdb({"show", "1", "1"}).exit_code, 0) << c.what << ": nothing was run";
  }
}

TEST_F(ExperimentScreen, WithReplacementASampleLargerThanThePopulationIsDrawn) {
  Open(1, Define({{"1", "SRSW", "151"}}, "50"));
  EXPECT_EQ(Jingles(), 1) << "the run's notice, and no message";
  EXPECT_EQ(Counted(SavedConditions(1)[0]), 50);
}

TEST_F(ExperimentScreen, WithTwoHundredSamplesTheListShows113MeansAndTheHistogramsCountAll) {
  Open(1, Then(Define({{"1", "SRSN", "10"}}, "200"), {"key Down", "key Enter", ShotLine("list")}));
  const ConditionRecord c = SavedConditions(1)[0];
  EXPECT_EQ(Counted(c), 200);
  const host::PngImage list = ReadShot("list");
  EXPECT_TRUE(DotBeside(list, 15));
  TextPlace heading = TablePlace(70, 34);
  heading.font = gfx::kDefaultFont;
  EXPECT_TRUE(ShowsText(list, heading, "C1", kLightRed));
  // Mean i stands in column i div 19, row i mod 19; the last, 113, ends the sixth column.
  for (int i : {1, 18, 19, 57, 113}) {
    const int x = 70 + 73 * (i / 19), y = 34 + 10 * (i % 19);
    EXPECT_TRUE(ShowsText(list, TablePlace(x - 50, y), IntTextPadded(i) + ".", kLightRed)) << i;
    EXPECT_TRUE(ShowsText(list, TablePlace(x, y),
                          FormatNumber(c.means[i - 1], 8, kSetupNumberFormat), kYellow))
        << i;
  }
}

TEST_F(ExperimentScreen, AKeyDuringARunAsksToStopNoGoesOnAndYesKeepsTheSamplesDrawn) {
  // The key comes at the run's second look at the keyboard: sample 2 of condition 1.
  Open(1,
       Then(Define(kFourDesigns, "2000", false), {"key x", ShotLine("asked"), "key n", "wait 1"}));
  EXPECT_EQ(Jingles(), 1) << "the run's notice, and no message";
  for (const ConditionRecord& c : SavedConditions(1)) EXPECT_EQ(Counted(c), 2000);
  const host::PngImage asked = ReadShot("asked");
  EXPECT_TRUE(ShowsText(
      asked,
      TextPlace{0, 0, 319, 174, gfx::kDefaultFont, gfx::HJustify::Center, gfx::VJustify::Center},
      "  Stop Sampling?  ", kYellow));
  const Point p1 = PanelCorner(1);
  EXPECT_TRUE(ShowsText(asked,
                        TextPlace{0, 0, p1.x + 102, p1.y + 56, gfx::kDefaultFont,
                                  gfx::HJustify::Center, gfx::VJustify::Center},
                        "2", kYellow))
      << "the panel counts up to the sample the question came after";

  Open(4,
       Then(Define(kFourDesigns, "2000", false),
            Then({"key x", "key y", "wait 3000"}, Then(PressFromSelect(15), {ShotLine("list")}))));
  EXPECT_EQ(Jingles(), 2) << "the notice, then \"Number of samples changed!\"";
  const ConditionSet stopped = SavedConditions(4);
  EXPECT_EQ(Counted(stopped[0]), 2);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(Counted(stopped[c]), 2000) << "condition " << c + 1;
  const MorvRun shown = RunMorvdb({"show", "1", "4"});
  EXPECT_NE(shown.out.find(", 2000 samples"), std::string::npos) << "S as asked:\n" << shown.out;
  const host::PngImage list = ReadShot("list");
  EXPECT_TRUE(ShowsText(list, TablePlace(20, 54), " 2.", kLightRed));
  EXPECT_FALSE(ShowsText(list, TablePlace(20, 64), " 3.", kLightRed)) << "two means, no more";
}

TEST_F(ExperimentScreen, TheIchartMarksAtMost58Samples) {
  Open(1,
       Then(Define({{"1", "SRSN", "10"}}, "40"), Then(PressFromSelect(20), {ShotLine("forty")})));
  EXPECT_EQ(IchartMarks(ReadShot("forty"), 1), 40);
  Open(2,
       Then(Define({{"1", "SRSN", "10"}}, "2000"), Then(PressFromSelect(20), {ShotLine("many")})));
  EXPECT_EQ(IchartMarks(ReadShot("many"), 1), 58);
}

TEST_F(ExperimentScreen, ConditionButtonsRedrawTheListOnlyForActiveConditions) {
  const std::vector<Design> first_and_third = {
      {"1", "SRSN", "10"}, {"*", "SRSN", "*"}, {"2", "SRSW", "10"}};
  Open(1,
       Then(Define(first_and_third, "100"),
            {"key Down", "key Enter", ShotLine("list"), "key Enter", ShotLine("again"), "key Right",
             "key Right", "key Enter", ShotLine("c2"), "key Down", "key Enter", ShotLine("c3")}));
  const host::PngImage list = ReadShot("list"), again = ReadShot("again"), c2 = ReadShot("c2"),
                       c3 = ReadShot("c3");
  const Rect area2 = AreaBoundsFor(kUpperRight, 0);
  EXPECT_TRUE(SameArea(list, again, area2)) << "List twice draws once";
  EXPECT_TRUE(SameArea(list, c2, area2)) << "C2 is not active: nothing changes";
  EXPECT_TRUE(DotBeside(c2, 22)) << "the condition dot stays on C1";
  TextPlace heading = TablePlace(70, 34);
  heading.font = gfx::kDefaultFont;
  EXPECT_TRUE(ShowsText(list, heading, "C1", kLightRed));
  EXPECT_TRUE(ShowsText(c3, heading, "C3", kLightRed)) << "C3 redraws the list for condition 3";
  EXPECT_TRUE(DotBeside(c3, 24));
  EXPECT_TRUE(DotBeside(c3, 15)) << "the list stays the current display";
}

TEST_F(ExperimentScreen, TheMouseMovesTheCursorPressesButtonsAndLeavesFromArea3) {
  auto click = [](int field) {
    const Rect r = FieldFrame(field);
    return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2);
  };
  const Rect menu = AreaBoundsFor(kMenuArea, 0);
  std::vector<std::string> define = Define({{"1", "SRSN", "10"}}, "100");
  define.resize(define.size() - 3);  // the designs and S, without going to Select
  Open(1,
       Then(define, {click(14), "wait 1", ShotLine("ran"), click(16), ShotLine("table"), click(5),
                     ShotLine("moved"),
                     "click " + std::to_string(menu.x1 + 20) + " " + std::to_string(menu.y1 + 20),
                     ShotLine("after leaving")}));
  EXPECT_EQ(Counted(SavedConditions(1)[0]), 100) << "a press on Select runs the experiment";
  EXPECT_TRUE(DotBeside(ReadShot("ran"), 17));
  EXPECT_TRUE(DotBeside(ReadShot("table"), 16));
  EXPECT_TRUE(CursorOn(ReadShot("table"), 16));
  EXPECT_TRUE(CursorOn(ReadShot("moved"), 5));
  EXPECT_TRUE(DotBeside(ReadShot("moved"), 16)) << "a definition field is no display";
  EXPECT_FALSE(ShotTaken("after leaving")) << "a press into area 3 leaves the screen";
}

// From the main menu through the database: population 1 chosen in the population list,
// the experiment list, Enter on its first free slot, a run on the experiment screen, and
// back in the experiment list the slot holds the experiment saved.
TEST_F(ExperimentScreen, TheExperimentListOpensTheScreenAndListsWhatItSaved) {
  std::vector<std::string> script = {"key 3", "key Enter", "key 3", "key Enter",
                                     ShotLine("opened")};
  script = Then(script, Define(kFourDesigns, "100"));
  script = Then(script, {ShotLine("ran"), "key Esc", "key 3", ShotLine("listed")});
  const MorvRun run = Run({"/NM", "--seed=" + std::string(kSeed)}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage opened = ReadShot("opened");
  EXPECT_TRUE(DotBeside(opened, 14));
  EXPECT_TRUE(CursorOn(opened, 1));
  EXPECT_TRUE(DotBeside(ReadShot("ran"), 17));
  const MorvRun shown = RunMorvdb({"show", "1", "1"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out.find("Experiment 1 of population 1: Experiment 1, 100 samples"), 0u)
      << shown.out;
  const Rect upper = AreaBoundsFor(kUpperHalf, 0);
  EXPECT_TRUE(ShowsText(
      ReadShot("listed"),
      TextPlace{upper.x1 + 5, upper.y1 + 5, 40, 11 + 31, gfx::kSmallFont, gfx::HJustify::Left},
      "Experiment 1", kYellow));
}

TEST_F(ExperimentScreen, PrintAsksFirstAndKeepsTheDisplay) {
  const std::vector<std::string> print = PressFromSelect(18);
  MorvRun run = Run({"--seed=" + std::string(kSeed), LptOption(), "--demo=experiment:1:1"},
                    Then(Define({{"1", "SRSN", "10"}}, "50"),
                         Then(print, {"key n", ShotLine("declined"), "key Enter", "key y",
                                      "wait 600000", ShotLine("printed")})));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_GT(Printed(1).size(), 10000u) << "a screen dump went to LPT1";
  EXPECT_TRUE(DotBeside(ReadShot("declined"), 17)) << "Hist.1 stays the current display";
  EXPECT_TRUE(DotBeside(ReadShot("printed"), 17));
  EXPECT_TRUE(CursorOn(ReadShot("printed"), 18));
}

}  // namespace
}  // namespace morv::scenario
