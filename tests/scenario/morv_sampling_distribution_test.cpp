// The sampling-distribution demonstration in the real program, run headless: the arrow
// at the population mean, the columns of 2,002 seeded sample means (replayed here) as
// they build up, the chooser and the way back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "morv/design/box_population.h"
#include "morv/design/shape_populations.h"
#include "tests/scenario/morv_scenario.h"

namespace morv {
namespace {

// Coordinates of the demonstration are relative to area 5 inset by 5: (9, 9).
constexpr int kInset = 9;

class SamplingDistributionScenario : public scenario::MorvScenario {
 protected:
  // The keys up to the 2,000 samples of shape 3: tutorial, item 6, shape 3, then the two
  // explained samples.
  static std::vector<std::string> UpToTheBuildUp() {
    return {"key 1", "key 6", "key 3", "key Enter", "key Enter"};
  }
};

// Pixels that tell what a shot shows: the arrow of shape k's population mean (the
// demonstration started with shape k), the red question box in the middle, the active
// frame back on the menu box (area 3, not area 4), the main menu with item 1 highlighted.
bool ArrowOfShape(const host::PngImage& shot, int shape) {
  return shot.At(kInset + 211 + 8 * (ShapeMean(shape) - kLowestMean), kInset + 195) == 11;
}
bool QuestionUp(const host::PngImage& shot) {
  return shot.At(250, 165) == 4;
}
bool BackInTheMenuBox(const host::PngImage& shot) {
  return shot.At(5, 241) == 11 && shot.At(189, 241) == 0;
}
bool MainMenuOnItem1(const host::PngImage& shot) {
  return shot.At(24, 240 + 11) == 12 && shot.At(24, 240 + 66) != 12;
}

// The tutorial's generator for a seed: the box values drawn at its entry, then the
// demonstration's samples of shape 3 (the two explained ones first).
class ReplayedSamples {
 public:
  explicit ReplayedSamples(uint64_t seed) : random_(seed) {
    BoxPopulation boxes{};
    NewBoxValues(boxes, random_);
    for (int i = 0; i < 2; ++i) Next();
  }
  void Next() { ++counts_[DrawSample(3, random_, sample_)]; }
  const MeanCountTable& counts() const { return counts_; }

 private:
  SampleBoxList sample_{};  // where DrawSample puts the cases
  UniformRandom random_;
  MeanCountTable counts_{};
};

// The columns over the axis of means are those of these counts: each column's top at its
// level, nothing above it, no column where no mean fell.
testing::AssertionResult ColumnsShow(const host::PngImage& shot, const MeanCountTable& counts) {
  for (int m = kLowestMean; m <= kHighestMean; ++m) {
    const int x = kInset + 208 + 8 * (m - kLowestMean) + 3;
    const int level = MeanLevel(counts[m]);
    const bool matches = counts[m] == 0 ? shot.At(x, kInset + 177) == 1
                                        : shot.At(x, kInset + 175 - 4 * level) == 14 &&
                                              shot.At(x, kInset + 174 - 4 * level) == 1;
    if (!matches) {
      return testing::AssertionFailure() << "the column of " << m << " is not at level " << level;
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(SamplingDistributionScenario, ShapeThreeTheArrowAt40AndTheColumnsOfTheSeededMeans) {
  const uint64_t seed = 21;
  std::vector<std::string> script = {
      "key 1", "key 6", "shot " + Shot("intro"), "key 3", "key Enter", "key Enter", "wait 4500"};
  script.insert(script.end(),
                {"shot " + Shot("done"), "key Enter", "key Esc", "shot " + Shot("menu")});
  scenario::MorvRun run = Run({"--seed=" + std::to_string(seed)}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The introduction: five base bars in colour 11 from (5 + 125 i, 139).
  const host::PngImage intro = ReadShot("intro");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(intro.At(kInset + 5 + 125 * i + 50, kInset + 141), 11);
  EXPECT_EQ(intro.At(187 + 10, 240 + 11 + 2), 12) << "the chooser starts on shape 1";
  EXPECT_EQ(intro.At(187 + 10, 240 + 22 + 2), 1);

  ReplayedSamples replay(seed);
  for (int i = 0; i < kDemonstrationSamples; ++i) replay.Next();
  const host::PngImage done = ReadShot("done");
  const int arrow_x = kInset + 211 + 8 * (40 - kLowestMean);
  EXPECT_EQ(done.At(arrow_x, kInset + 195), 11) << "the arrow at 40";
  EXPECT_TRUE(ColumnsShow(done, replay.counts())) << "all 2,002 samples";

  // Esc in the chooser: back to the tutorial's menu box with item 6 highlighted.
  const host::PngImage menu = ReadShot("menu");
  EXPECT_EQ(menu.At(5, 241), 11);
  EXPECT_EQ(menu.At(24, 240 + 66), 12);
}

// The 2,000 samples build up over four seconds of the program's clock (no wall time in a
// headless run): half of them after two seconds.
TEST_F(SamplingDistributionScenario, TheSamplesBuildUpOverFourSeconds) {
  const uint64_t seed = 5;
  std::vector<std::string> script = UpToTheBuildUp();
  script.insert(script.end(), {"wait 300", "shot " + Shot("early"), "wait 1700",
                               "shot " + Shot("half"), "wait 2200", "shot " + Shot("done")});
  scenario::MorvRun run = Run({"--seed=" + std::to_string(seed)}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Which numbers of samples each shot's columns show.
  const host::PngImage early = ReadShot("early"), half = ReadShot("half"), done = ReadShot("done");
  std::vector<int> early_shows, half_shows;
  ReplayedSamples replay(seed);
  for (int drawn = 0; drawn <= kDemonstrationSamples; ++drawn) {
    if (ColumnsShow(early, replay.counts())) early_shows.push_back(drawn);
    if (ColumnsShow(half, replay.counts())) half_shows.push_back(drawn);
    if (drawn < kDemonstrationSamples) replay.Next();
  }
  EXPECT_TRUE(ColumnsShow(done, replay.counts())) << "all 2,000 after four seconds";
  ASSERT_FALSE(early_shows.empty()) << "the early shot shows the columns of some first samples";
  ASSERT_FALSE(half_shows.empty());
  // 300 and 2,000 ms of 4,000 (a look every 10 ms: a sample or two either way).
  EXPECT_GE(early_shows.back(), 140);
  EXPECT_LE(early_shows.front(), 160);
  EXPECT_GE(half_shows.back(), 990);
  EXPECT_LE(half_shows.front(), 1020);
}

// A key or a click during the build-up draws the rest at once: the student is never kept
// waiting, and the distribution is the whole one.
TEST_F(SamplingDistributionScenario, AKeyOrAClickDuringTheBuildUpShowsTheRestAtOnce) {
  const uint64_t seed = 8;
  ReplayedSamples replay(seed);
  for (int i = 0; i < kDemonstrationSamples; ++i) replay.Next();
  const std::string clicks[] = {"key Esc", "click 300 280"};  // inside area 4, as held there
  for (const std::string& step : clicks) {
    SCOPED_TRACE(step);
    std::vector<std::string> script = UpToTheBuildUp();
    script.insert(script.end(), {"wait 500", step, "shot " + Shot("hurried")});
    scenario::MorvRun run = Run({"--seed=" + std::to_string(seed)}, script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(ColumnsShow(ReadShot("hurried"), replay.counts()));
  }
}

TEST_F(SamplingDistributionScenario, TheChooserWrapsBetweenShapes1And5) {
  scenario::MorvRun run = Run({}, {"key 1", "key 6", "key Up", "shot " + Shot("up"), "key Down",
                                   "key Down", "shot " + Shot("down")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Shape i's frame has its left edge at x 197 and its top at y 240 + 11 i - 1.
  auto framed = [](const host::PngImage& shot) {
    int found = 0;
    for (int i = 1; i <= kShapeCount; ++i) {
      if (shot.At(197, 240 + 11 * i + 2) == 12) found = found == 0 ? i : -1;
    }
    return found;
  };
  EXPECT_EQ(framed(ReadShot("up")), 5);
  EXPECT_EQ(framed(ReadShot("down")), 2);
}

TEST_F(SamplingDistributionScenario, TheChoosersKeysAndMouseSpots) {
  // Shape k's row in area 4 is centred at (260, 240 + 11 k + 4); the quit strip under the
  // menu box at (60, 320), the main-menu strip at (150, 320), the rest of area 3 at (60, 260).
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // after entering the chooser
    bool (*expected)(const host::PngImage&);
  };
  const Case cases[] = {
      {"Enter runs the highlighted shape",
       {"key Down", "key Enter"},
       [](const host::PngImage& shot) { return ArrowOfShape(shot, 2); }},
      {"a click on a shape runs it",
       {"click 260 288"},
       [](const host::PngImage& shot) { return ArrowOfShape(shot, 4); }},
      {"Alt-X asks before quitting", {"key Alt-X"}, QuestionUp},
      {"the quit strip asks too", {"click 60 320"}, QuestionUp},
      {"NO to the quit question keeps the chooser",
       {"key Alt-X", "key n", "key Enter"},
       [](const host::PngImage& shot) { return ArrowOfShape(shot, 1); }},
      {"Alt-M and YES go back to the main menu", {"key Alt-M", "key y"}, MainMenuOnItem1},
      {"the main-menu strip asks the same", {"click 150 320", "key y"}, MainMenuOnItem1},
      {"a click elsewhere in area 3 goes back to the menu box", {"click 60 260"}, BackInTheMenuBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    std::vector<std::string> script = {"key 1", "key 6"};
    script.insert(script.end(), c.steps.begin(), c.steps.end());
    script.push_back(ShotLine("after"));
    const scenario::MorvRun run = Run({"--seed=5"}, script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(c.expected(ReadShot("after")));
  }
  // YES to the quit question ends the program before the rest of the script.
  StartAfresh();
  const scenario::MorvRun quit =
      Run({}, {"key 1", "key 6", "key Alt-X", "key y", ShotLine("late")});
  EXPECT_EQ(quit.exit_code, 0) << quit.err;
  EXPECT_FALSE(ShotTaken("late"));
}

}  // namespace
}  // namespace morv
