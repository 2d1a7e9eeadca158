// The simple-sample workbench in the real program, run headless: main-menu item 2, the
// population's displays, the two editors, the quick experiments with their live histogram
// (replayed here from the seed), and the way back. Texts are checked by drawing the
// expected text with the program's own graphics library and comparing its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morv/base/numbers.h"
#include "morv/gfx/graphics.h"
#include "morv/simple/quick_run.h"
#include "morv/simple/quick_settings.h"
#include "morv/simple/workbench_state.h"
#include "morv/views/grid.h"
#include "morv/views/value_scale.h"
#include "tests/scenario/morv_scenario.h"

namespace morv {
namespace {

using scenario::MorvRun;

// The workbench's areas on the 640-pixel screen: area 1 (4, 4)-(185, 239), area 2
// (187, 4)-(634, 239), area 4 (187, 240)-(634, 342); the tables draw in area 2 inset by 5.
constexpr int kArea2X = 187, kArea2Y = 4;
constexpr int kTableX = kArea2X + 5, kTableY = kArea2Y + 5;
constexpr int kHalf = (634 - 187) / 2;  // h of the population tables
constexpr int kArea4X = 187, kArea4Y = 240;

// Panel slot s's top-left corner on the screen.
struct Point {
  int x, y;
};
Point PanelAt(int slot) {
  return {kArea2X + 13 + (slot % 2 == 0 ? 216 : 0), kArea2Y + 31 + (slot > 2 ? 104 : 0)};
}

struct TextLook {
  int font;
  gfx::HJustify h;
  int x, y;  // screen pixels, bottom-aligned
  std::string text;
};

// True when every pixel the text draws has `colour` in the shot.
::testing::AssertionResult TextShown(const host::PngImage& shot, const TextLook& t, int colour) {
  gfx::Graphics g;
  g.SetDetectedAdapter(host::Adapter::Vga);
  gfx::Driver driver = gfx::Driver::Detect;
  int mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetGraphMode(gfx::kEgaHiMode);
  g.SetColor(gfx::kWhite);
  g.SetTextStyle(t.font, gfx::TextDirection::Horizontal, t.font == gfx::kSmallFont ? 4 : 1);
  g.SetTextJustify(t.h, gfx::VJustify::Bottom);
  g.OutTextXY(t.x, t.y, t.text);
  const uint8_t* page = g.page_pixels(g.active_page());
  int inked = 0;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      if (page[y * g.width() + x] == 0) continue;
      ++inked;
      if (shot.At(x, y) != colour) {
        return ::testing::AssertionFailure()
               << "\"" << t.text << "\" at (" << t.x << ", " << t.y << "): pixel (" << x << ", "
               << y << ") is " << int(shot.At(x, y)) << ", not " << colour;
      }
    }
  }
  if (inked == 0) return ::testing::AssertionFailure() << "\"" << t.text << "\" draws nothing";
  return ::testing::AssertionSuccess();
}

// The cursor frame's left edge of grid cell k (colour 12 when the cursor is there).
int CursorPixel(const host::PngImage& shot, int k) {
  const FieldPlace p = FieldPlaceOf(static_cast<int>(Screen::Workbench), k);
  return shot.At(kArea4X + p.x - p.frame_width, kArea4Y + 5 + p.y - 5);
}

// A value of the parameter panel in slot s, row r (1 N .. 6 Maximum).
TextLook PanelValue(int slot, int row, const std::string& text) {
  const Point o = PanelAt(slot);
  return {gfx::kDefaultFont, gfx::HJustify::Right, o.x + 190, o.y + 14 * row, text};
}

// The estimate table's value of condition j in table row i (1..15).
TextLook Estimate(int j, int row, const std::string& text) {
  return {gfx::kSmallFont, gfx::HJustify::Right, kTableX + 150 + 70 * j, kTableY + 34 + 12 * row,
          text};
}

class WorkbenchScenario : public scenario::MorvScenario {
 protected:
  // Music off, Sounds on: the speaker log holds the beeps and the message jingle only.
  void SoundsOn() const { WriteSetup(std::string("\0\1\1\1\4\1", 6)); }
  // The number of tone changes in the log.
  size_t ToneCount() const { return Tones().size(); }

  std::vector<std::string> Enter(std::vector<std::string> steps) const {
    steps.insert(steps.begin(), "key 2");
    return steps;
  }
};

// Enough program time for a run of 2,000 samples to end (it is paced over four seconds).
const std::string kAfterTheRun = "wait 6000";

TEST_F(WorkbenchScenario, AFreshEntryShowsV1sParametersFrequenciesAndHistogram) {
  MorvRun run = Run({}, Enter({ShotLine("params"), "key 2", ShotLine("freq"), "key 3",
                               ShotLine("hist"), "key 4", ShotLine("ichart")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const host::PngImage params = ReadShot("params");
  const int row1 = kTableY + 4 + 40 + 20;
  const struct {
    int dx;
    const char* text;
  } v1[] = {{-132, "12"},   {-60, "48.0000"}, {12, "48.0000"},
            {90, "6.3246"}, {145, "36"},      {200, "60"}};
  for (const auto& value : v1) {
    EXPECT_TRUE(TextShown(
        params,
        {gfx::kDefaultFont, gfx::HJustify::Right, kTableX + kHalf + value.dx, row1, value.text},
        gfx::kYellow));
  }
  EXPECT_TRUE(TextShown(
      params, {gfx::kDefaultFont, gfx::HJustify::Right, kTableX + kHalf - 170, row1 + 2, "V1"},
      gfx::kLightRed));
  for (int i = 2; i <= 4; ++i) {
    const int y = row1 + 20 * (i - 1);
    EXPECT_TRUE(TextShown(params,
                          {gfx::kDefaultFont, gfx::HJustify::Right, kTableX + kHalf - 170, y + 2,
                           "V" + std::to_string(i)},
                          gfx::kRed));
    for (const auto& value : v1) {
      EXPECT_TRUE(TextShown(
          params, {gfx::kSmallFont, gfx::HJustify::Right, kTableX + kHalf + value.dx, y, "*"},
          gfx::kYellow));
    }
  }
  // The population table in area 1: case 1 of V1 is 52, V2 is missing.
  EXPECT_TRUE(TextShown(params, {gfx::kDefaultFont, gfx::HJustify::Left, 9 + 90, 9 + 61, "52"},
                        gfx::kYellow));
  EXPECT_TRUE(TextShown(params, {gfx::kDefaultFont, gfx::HJustify::Left, 9 + 111, 9 + 61, " *"},
                        gfx::kYellow));
  // Item 1 highlighted (frame colour 12), the marker at item 1.
  EXPECT_EQ(params.At(24, 240 + 11 - 5), 12);

  // V1's frequencies: 36: 1, 40: 1, 44: 2, 48: 4, 52: 2, 56: 1, 60: 1, the rest 0.
  const host::PngImage freq = ReadShot("freq");
  const SmallVariable v1_record = BuiltInPopulation().Record(1);
  for (int c = 1; c <= kScaleClasses; ++c) {
    int count = 0;
    for (uint8_t v : v1_record.values) count += ScaleClass(v) == c;
    EXPECT_TRUE(TextShown(freq,
                          {gfx::kSmallFont, gfx::HJustify::Right,
                           kTableX + kHalf - 170 + 15 * (c - 1), row1, IntTextPadded(count)},
                          gfx::kYellow))
        << "class " << c;
  }

  // The histogram: four boxes at 48, none above them, the mean line on the 48 tick.
  const host::PngImage hist = ReadShot("hist");
  const Point o = PanelAt(1);
  const int x48 = o.x + ClassBarX(ScaleClass(48));
  for (int j = 1; j <= 4; ++j) {
    const PlotOffset box = HistogramBox(ScaleClass(48), j);
    EXPECT_EQ(hist.At(o.x + box.dx + 1, o.y + box.dy - 3), gfx::kBlue) << "box " << j;
    EXPECT_EQ(hist.At(o.x + box.dx, o.y + box.dy - 3), gfx::kWhite) << "box " << j;
  }
  EXPECT_EQ(hist.At(x48 + 1, o.y + HistogramBox(ScaleClass(48), 5).dy - 3), gfx::kCyan);
  EXPECT_EQ(hist.At(o.x + 102, o.y + 10), gfx::kLightRed) << "the mean line";
  EXPECT_EQ(hist.At(o.x + 102, o.y + 80), gfx::kLightRed) << "the 48 tick";
  // V2's panel: no mean line, the axis still drawn.
  EXPECT_EQ(hist.At(PanelAt(2).x + 102, PanelAt(2).y + 10), gfx::kCyan);
  EXPECT_EQ(hist.At(PanelAt(2).x + 102, PanelAt(2).y + 80), gfx::kLightRed);

  // The ichart: case 1 (52) at (x + 31, y + 10 + 48), the mean line at 48.
  const host::PngImage ichart = ReadShot("ichart");
  const PlotOffset case1 = IchartPoint(1, 52);
  EXPECT_EQ(ichart.At(o.x + case1.dx, o.y + case1.dy), gfx::kBlue);
  EXPECT_EQ(ichart.At(o.x + case1.dx - 3, o.y + case1.dy), gfx::kWhite);
  EXPECT_EQ(ichart.At(o.x + 60, o.y + IchartMeanY(48)), gfx::kYellow);
}

TEST_F(WorkbenchScenario, TheVariableEditorRecalculatesRefusesAndRestores) {
  // V1 reduced to 40 and 45: cases 1 and 2 typed, the other ten made missing.
  std::vector<std::string> two_values = {"key 5", "key 1", "text 40", "key Down", "text 45"};
  for (int r = 3; r <= 12; ++r) two_values.insert(two_values.end(), {"key Down", "key *"});
  std::vector<std::string> steps = two_values;
  steps.insert(steps.end(), {"key F5", ShotLine("f5"), "key Esc", ShotLine("chooser")});
  SoundsOn();
  MorvRun run = Run({SpeakerOption()}, Enter(steps));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const host::PngImage f5 = ReadShot("f5");
  EXPECT_TRUE(TextShown(f5, PanelValue(2, 1, " 2"), gfx::kYellow));
  EXPECT_TRUE(TextShown(f5, PanelValue(2, 2, "42.5000"), gfx::kYellow));
  EXPECT_TRUE(TextShown(f5, PanelValue(2, 3, "42.0000"), gfx::kYellow));
  EXPECT_TRUE(TextShown(f5, PanelValue(2, 4, "2.5000"), gfx::kYellow));
  // The histogram in slot 4: the mean line at 42.5, halfway between the ticks.
  const Point o4 = PanelAt(4);
  EXPECT_EQ(f5.At(o4.x + ValueScaleX(42.5), o4.y + 10), gfx::kLightRed);
  // F5 did not save: area 1 still shows V1's case 3 as 48.
  EXPECT_TRUE(TextShown(f5, {gfx::kDefaultFont, gfx::HJustify::Left, 9 + 90, 9 + 50 + 33, "48"},
                        gfx::kYellow));

  // Esc: the saved values are back when the chooser reappears.
  const host::PngImage chooser = ReadShot("chooser");
  EXPECT_TRUE(TextShown(chooser, PanelValue(2, 1, "12"), gfx::kYellow));
  EXPECT_TRUE(TextShown(chooser, PanelValue(2, 2, "48.0000"), gfx::kYellow));
  EXPECT_EQ(chooser.At(kArea4X + 10, kArea4Y + 11 + 3), gfx::kLightRed) << "V1 highlighted";
  EXPECT_TRUE(Tones().empty()) << "no refusal, no message";
}

TEST_F(WorkbenchScenario, CellsOutside36To60AreRefusedAndAMissingValueIsAccepted) {
  // Each case types into case 1 of V1 and recalculates with F5.
  struct Case {
    const char* name;
    std::vector<std::string> typing;
    bool refused;
    const char* n_after;  // the parameter panel's N afterwards
  };
  const Case cases[] = {
      {"a lone 4", {"text 4"}, true, "12"},
      {"61", {"text 61"}, true, "12"},
      {"a missing value", {"key *"}, false, "11"},
      {"60", {"text 60"}, false, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    SoundsOn();
    std::vector<std::string> steps = {"key 5", "key 1"};
    steps.insert(steps.end(), c.typing.begin(), c.typing.end());
    steps.insert(steps.end(), {"key F5", ShotLine("after")});
    MorvRun run = Run({SpeakerOption()}, Enter(steps));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const host::PngImage after = ReadShot("after");
    EXPECT_TRUE(TextShown(after, PanelValue(2, 1, c.n_after), gfx::kYellow));
    EXPECT_EQ(!Tones().empty(), c.refused) << "the message's jingle";
    // The cell with the cursor: case 1 of the variable editor (frame colour 12).
    EXPECT_EQ(after.At(kArea2X + 5 + 131 - 2, kArea2Y + 5 + 50 + 11 - 5), gfx::kLightRed);
  }
}

TEST_F(WorkbenchScenario, ARefusedKeyBeepsOnce) {
  // Each case ends on a key its cell or field does not take: one tone of 200 Hz for 200 ms.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"nothing to delete in the variable editor", {"key 5", "key 1", "key *", "key Backspace"}},
      {"nothing to delete in the data editor", {"key 6", "key *", "key Del"}},
      {"a letter on the quick experiments' grid", {"key 7", "key a"}},
      {"Space on a cell that has no type", {"key 7", "key Left", "key Left", "key Space"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    SoundsOn();
    std::vector<std::string> steps = c.keys;
    steps.push_back("wait 1000");
    MorvRun run = Run({SpeakerOption()}, Enter(steps));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<host::ToneChange> tones = Tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].frequency_hz, 200u);
    EXPECT_EQ(tones[1].frequency_hz, 0u);
    EXPECT_EQ(tones[1].time_ms - tones[0].time_ms, 200u);
  }
}

TEST_F(WorkbenchScenario, TheDataEditorsCursorRules) {
  // Cell (case, column) frame's left edge in area 1.
  auto framed = [](const host::PngImage& shot, int row, int column) {
    return shot.At(4 + 5 + 90 + 21 * (column - 1) - 2, 4 + 5 + 50 + 11 * row - 5) == 12;
  };
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // in the data editor, from case 1 of V1
    int row, column;
  };
  std::vector<std::string> enters(12, "key Enter");
  const Case cases[] = {
      {"Enter after case 12 goes to the next column", enters, 1, 2},
      {"Enter on case 12 of V4 goes to case 1 of V1", {"key Left", "key Up", "key Enter"}, 1, 1},
      {"Down on case 12 stays in the column", {"key Tab", "key Up", "key Down"}, 1, 2},
      {"Up on case 1 goes to case 12", {"key Up"}, 12, 1},
      {"a click selects a cell", {"click 150 92"}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps = {"key 6"};
    steps.insert(steps.end(), c.keys.begin(), c.keys.end());
    steps.push_back(ShotLine("cursor"));
    MorvRun run = Run({}, Enter(steps));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const host::PngImage shot = ReadShot("cursor");
    EXPECT_TRUE(framed(shot, c.row, c.column));
    EXPECT_EQ(shot.At(4, 120), 11) << "area 1 is the active area";
  }
}

TEST_F(WorkbenchScenario, AnUpdateChangesThePopulationUntilTheWorkbenchIsLeft) {
  // Case 1 of V1 becomes 40 and V2's case 1 gets 50; F6 stores both, the parameters
  // show them; Alt-M, and a new entry starts from the built-in data again.
  MorvRun run =
      Run({}, Enter({"key 6", "text 40", "key Tab", "text 50", "key F6", "key Esc", "key 1",
                     ShotLine("changed"), "key Alt-M", "key y", "key 2", ShotLine("again")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const int row1 = kTableY + 4 + 40 + 20;
  const TextLook v1_mean{gfx::kDefaultFont, gfx::HJustify::Right, kTableX + kHalf - 60, row1,
                         "47.0000"};
  const TextLook v2_n{gfx::kDefaultFont, gfx::HJustify::Right, kTableX + kHalf - 132, row1 + 20,
                      " 1"};
  const host::PngImage changed = ReadShot("changed");
  EXPECT_TRUE(TextShown(changed, v1_mean, gfx::kYellow));
  EXPECT_TRUE(TextShown(changed, v2_n, gfx::kYellow));
  const host::PngImage again = ReadShot("again");
  EXPECT_TRUE(
      TextShown(again, {v1_mean.font, v1_mean.h, v1_mean.x, v1_mean.y, "48.0000"}, gfx::kYellow));
  EXPECT_TRUE(TextShown(again, {gfx::kSmallFont, v2_n.h, v2_n.x, v2_n.y, "*"}, gfx::kYellow))
      << "V2 is empty again";
  EXPECT_TRUE(TextShown(again, {gfx::kDefaultFont, gfx::HJustify::Left, 9 + 90, 9 + 61, "52"},
                        gfx::kYellow));
}

// Replays what the program's run draws from the seed.
ExperimentState Replay(uint64_t seed, void (*design)(ExperimentState&)) {
  WorkbenchState workbench;
  ExperimentState experiment;
  EnterWorkbench(workbench, experiment);
  if (design) design(experiment);
  QuickRunCallbacks callbacks;
  callbacks.seed = [seed] { return seed; };
  RunQuickExperiment(workbench.population, experiment, callbacks);
  return experiment;
}

TEST_F(WorkbenchScenario, TheDefaultExperimentGrowsItsHistogramAndShowsTheSeedsEstimates) {
  const uint64_t seed = 7;
  SoundsOn();
  MorvRun run = Run(
      {"--seed=" + std::to_string(seed), SpeakerOption()},
      Enter({"key 7", ShotLine("grid"), "key Enter", "wait 1500", ShotLine("growing"), kAfterTheRun,
             ShotLine("grown"), "key Down", "key Down", "key Enter", ShotLine("estimates")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const ExperimentState expected = Replay(seed, nullptr);
  const ConditionRecord& c1 = expected.conditions[0];
  ASSERT_EQ(expected.samples_drawn, 2000);
  EXPECT_NEAR(c1.se_th, 3.1623, 1e-4);
  EXPECT_EQ(c1.bias_th, 0);
  EXPECT_NEAR(c1.se_ob, c1.se_th, 0.2) << "the observed values come close";
  EXPECT_NEAR(c1.exp_ob, 48, 0.3);

  // Before the run: "ACTIVE SET" in panel 1, the cursor on "Select".
  const host::PngImage grid = ReadShot("grid");
  EXPECT_EQ(CursorPixel(grid, kSelectCell), 12);

  // The live histogram: part way through some bars stand, at the end each class's bar is
  // its count divided by the scale of the preparation.
  const Point o = PanelAt(1);
  const int base = o.y + 78;
  const host::PngImage growing = ReadShot("growing");
  const host::PngImage grown = ReadShot("grown");
  const int scale = [&] {
    int largest = 0;
    // The preparation and the sampling draw the same samples from the same seed.
    for (int j = 0; j < kQuickClasses; ++j)
      largest = std::max<int>(largest, c1.histograms[0].counts[j]);
    return largest / 75 + 1;
  }();
  int growing_total = 0, grown_total = 0;
  for (int c = 1; c <= kQuickClasses; ++c) {
    const int x = o.x + ClassBarX(c) + 1;
    const int height = c1.histograms[0].counts[c - 1] / scale;
    if (height == 0) {
      EXPECT_EQ(grown.At(x, base), gfx::kCyan) << "class " << c;
      continue;
    }
    EXPECT_EQ(grown.At(x, base - height + 1), gfx::kWhite) << "class " << c;
    EXPECT_NE(grown.At(x, base - height), gfx::kWhite) << "class " << c;
    for (int y = o.y + 1; y <= base; ++y) {
      growing_total += growing.At(x, y) == gfx::kWhite;
      grown_total += grown.At(x, y) == gfx::kWhite;
    }
  }
  EXPECT_GT(growing_total, 0);
  EXPECT_LT(growing_total, grown_total) << "the histogram grows on the screen";
  EXPECT_EQ(CursorPixel(grown, kSelectCell), 12);

  // "Param.": mu, EXP Th., EXP Ob., bias Th., SE Th., SE Ob. of condition 1.
  const host::PngImage estimates = ReadShot("estimates");
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 1, "48.0000"), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 2, "48.0000"), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 3, RealText(c1.exp_ob, 4)), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 5, RealText(0, 4)), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 9, "3.1623"), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 10, RealText(c1.se_ob, 4)), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(2, 1, "*"), gfx::kYellow));

  // Two beeps after the preparation and two after the sampling.
  std::vector<uint32_t> beeps;
  for (const host::ToneChange& t : Tones()) {
    if (t.frequency_hz != 0) beeps.push_back(t.frequency_hz);
  }
  EXPECT_EQ(beeps, (std::vector<uint32_t>{50, 100, 50, 100}));
}

TEST_F(WorkbenchScenario, ASeededRunRepeatsExactly) {
  const std::vector<std::string> script =
      Enter({"key 7", "key Enter", kAfterTheRun, ShotLine("run")});
  ASSERT_EQ(Run({"--seed=99"}, script).exit_code, 0);
  const host::PngImage first = ReadShot("run");
  ASSERT_EQ(Run({"--seed=99"}, script).exit_code, 0);
  EXPECT_EQ(ReadShot("run").indices, first.indices);
}

TEST_F(WorkbenchScenario, SrsnOfAllTwelveCasesPutsEveryMeanAt48) {
  // Cell 3 (size) becomes 12, cell 2 (type) SRSW -> SYS -> SRSN; then "Select".
  MorvRun run =
      Run({"--seed=3"}, Enter({"key 7", "key Left", "key Left", "text 12", "key Left", "key Space",
                               "key Space", "key Tab", "key Enter", kAfterTheRun, ShotLine("all48"),
                               "key Right", "key Down", "key Enter", ShotLine("freq")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage shot = ReadShot("all48");
  const Point o = PanelAt(1);
  const int base = o.y + 78;
  // 2,000 means in one class: the scale is 2000 / 75 + 1 = 27 and the bar 74 pixels high.
  for (int c = 1; c <= kQuickClasses; ++c) {
    const int x = o.x + ClassBarX(c) + 1;
    if (c == ScaleClass(48)) {
      EXPECT_EQ(shot.At(x, base - 74 + 1), gfx::kWhite);
    } else {
      EXPECT_EQ(shot.At(x, base), gfx::kCyan) << "class " << c;
    }
  }
  // The frequency table's row for 48 holds all 2,000.
  const host::PngImage freq = ReadShot("freq");
  EXPECT_TRUE(TextShown(
      freq,
      {gfx::kSmallFont, gfx::HJustify::Right, kTableX + 223, kTableY + 34 + 10 * (48 - 38), "2000"},
      gfx::kYellow));
}

TEST_F(WorkbenchScenario, SystematicSamplesWithoutCase8ShowTheirExpectedValueAndBias) {
  // Cell 4 (missing case) becomes 8, cell 2 SRSW -> SYS; the systematic samples are
  // cases (1, 5, 9), (2, 6, 10), (3, 7, 11) and (4, 12), with means 50.667, 46.667, 48
  // and 40: EXP Th. 46.3333, and bias Th. -1.6667 against V1's mean 48.
  MorvRun run =
      Run({"--seed=8"}, Enter({"key 7", "key Left", "text 8", "key Left", "key Left", "key Space",
                               "key Tab", "key Enter", kAfterTheRun, "key Down", "key Down",
                               "key Enter", ShotLine("estimates")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage shot = ReadShot("estimates");
  EXPECT_TRUE(TextShown(shot, Estimate(1, 1, "48.0000"), gfx::kYellow));
  EXPECT_TRUE(TextShown(shot, Estimate(1, 2, "46.3333"), gfx::kYellow));
  EXPECT_TRUE(TextShown(shot, Estimate(1, 5, "-1.6667"), gfx::kYellow)) << "row 2 less row 1";
}

TEST_F(WorkbenchScenario, AStoppedRunKeepsTheSamplesDrawnAndCell17ShowsThem) {
  // Cell 17's text, right-justified at the right end of its field, in the cursor's colour.
  auto cell17 = [](const std::string& text) {
    const FieldPlace p = FieldPlaceOf(static_cast<int>(Screen::Workbench), kNumberOfSamplesCell);
    return TextLook{gfx::kDefaultFont, gfx::HJustify::Right, kArea4X + p.x + 5, kArea4Y + 5 + p.y,
                    text};
  };
  // A key typed straight after "Select" arrives at the preparation's second look at the
  // keyboard: YES to "Stop Preparation?" leaves two samples for the sampling.
  MorvRun run =
      Run({"--seed=4"},
          Enter({"key 7", "key Enter", "key a", "key y", kAfterTheRun, ShotLine("preparation")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage preparation = ReadShot("preparation");
  EXPECT_EQ(CursorPixel(preparation, kNumberOfSamplesCell), 12);
  EXPECT_TRUE(TextShown(preparation, cell17("2"), gfx::kLightCyan));

  // A key during the sampling: YES to "Stop Sampling?" ends it with fewer than 2,000.
  run = Run({"--seed=4"}, Enter({"key 7", "key Enter", "wait 1500", "key a", "key y", kAfterTheRun,
                                 ShotLine("sampling"), "key Tab", "key Down", "key Down",
                                 "key Enter", ShotLine("estimates")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage sampling = ReadShot("sampling");
  EXPECT_EQ(CursorPixel(sampling, kNumberOfSamplesCell), 12);
  EXPECT_FALSE(TextShown(sampling, cell17("2000"), gfx::kLightCyan));
  // The estimates are those of the samples drawn: still close to mu.
  EXPECT_TRUE(TextShown(ReadShot("estimates"), Estimate(1, 1, "48.0000"), gfx::kYellow));
}

TEST_F(WorkbenchScenario, RefusedSettingsPutTheCursorOnTheCellAndRunNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // from "Select"
    int cell;
    bool message;
  };
  const Case cases[] = {
      {"SRSN of 12 with a missing case",
       {"key Left", "key Left", "text 12", "key Left", "key Space", "key Space", "key Right",
        "key Right", "text 1"},
       4,
       true},
      {"SRSW without a size", {"key Left", "key Left", "key *"}, 3, true},
      {"0 samples", {"key Up", "key Del", "key Del", "key Del", "key Del", "key 0"}, 17, false},
      {"no variable", {"key Right", "key Right", "key Right", "key *"}, 18, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    SoundsOn();
    std::vector<std::string> steps = {"key 7"};
    steps.insert(steps.end(), c.keys.begin(), c.keys.end());
    steps.insert(steps.end(), {"key Tab", "key Enter", kAfterTheRun, ShotLine("refused")});
    MorvRun run = Run({SpeakerOption()}, Enter(steps));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const host::PngImage shot = ReadShot("refused");
    EXPECT_EQ(CursorPixel(shot, c.cell), 12);
    // Nothing ran: no beeps, and panel 1 still shows no bars.
    std::vector<uint32_t> tones;
    for (const host::ToneChange& t : Tones()) {
      if (t.frequency_hz != 0) tones.push_back(t.frequency_hz);
    }
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 50u), 0);
    EXPECT_EQ(!tones.empty(), c.message) << "the message's jingle";
  }
}

TEST_F(WorkbenchScenario, RefusedSettingsAfterARunLeaveItsResultsAsTheyWere) {
  // A run, then condition 1's variable becomes V2, which has no values: "Select" is
  // refused at cell 1, and "Param." still shows the run of V1 in condition 1.
  const uint64_t seed = 5;
  MorvRun run =
      Run({"--seed=" + std::to_string(seed)},
          Enter({"key 7", "key Enter", kAfterTheRun, "key Left", "key Left", "key Left", "key Left",
                 "key 2", "key Tab", "key Enter", "wait 3000", ShotLine("refused"), "key Tab",
                 "key Down", "key Down", "key Enter", ShotLine("estimates")}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(CursorPixel(ReadShot("refused"), 1), 12);

  const ConditionRecord c1 = Replay(seed, nullptr).conditions[0];
  const host::PngImage estimates = ReadShot("estimates");
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 1, "48.0000"), gfx::kYellow)) << "mu of V1";
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 3, RealText(c1.exp_ob, 4)), gfx::kYellow));
  EXPECT_TRUE(TextShown(estimates, Estimate(1, 9, "3.1623"), gfx::kYellow));
}

TEST_F(WorkbenchScenario, ResultCommandsWaitForARunAndPrintGoesToThePrinter) {
  SoundsOn();
  MorvRun run = Run({SpeakerOption(), LptOption()},
                    Enter({"key 7", "key Down", "key Enter", ShotLine("refused"), "key Esc",
                           "key 8", "key y", "wait 600000"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage refused = ReadShot("refused");
  EXPECT_EQ(CursorPixel(refused, kSelectCell + 1), 12) << "the cursor stays on \"List\"";
  EXPECT_FALSE(Tones().empty()) << "\"Must select samples first!\"";
  EXPECT_FALSE(Printed(1).empty()) << "menu item 8 printed the screen";
}

TEST_F(WorkbenchScenario, MouseSpotsOfTheWorkbench) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    bool (*expected)(const host::PngImage&);
  };
  const Case cases[] = {
      {"a click on the population table opens the data editor",
       {"click 60 100"},
       [](const host::PngImage& s) { return s.At(4, 120) == 11; }},
      {"a click on item 3 shows the histograms",
       {"click 60 273"},
       [](const host::PngImage& s) { return s.At(PanelAt(1).x + 102, PanelAt(1).y + 10) == 12; }},
      {"the quit spot asks (the red question box)",
       {"click 40 222"},
       [](const host::PngImage& s) { return s.At(250, 165) == 4; }},
      {"the main spot and YES go back to the main menu",
       {"click 140 222", "key y"},
       [](const host::PngImage& s) { return s.At(24, 240 + 22) == 12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps = c.steps;
    steps.push_back(ShotLine("spot"));
    MorvRun run = Run({}, Enter(steps));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(c.expected(ReadShot("spot")));
  }
}

}  // namespace
}  // namespace morv
