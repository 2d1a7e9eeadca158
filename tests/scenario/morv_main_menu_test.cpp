// The main menu of the real program, run headless with scripts: the main
// screen's pixels, the keys and the mouse on the menu box, the subsystem choices and the
// way back, quitting, and the tunes and notes in the speaker log.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/png.h"
#include "host/speaker_log.h"
#include "morv/base/random.h"
#include "morv/sound/music.h"
#include "tests/scenario/morv_scenario.h"

namespace morv::scenario {
namespace {

// Area 3 of the 640-pixel screen: left 4, top 240, bottom 342. Item i's rectangle has
// its left edge at x 24 and its middle row at y 240 + 11 i; its round marker is centred
// at (19, 240 + 11 i), radius 3.
int ItemFramePixel(const host::PngImage& shot, int i) {
  return shot.At(24, 240 + 11 * i);
}
int MarkerPixel(const host::PngImage& shot, int i) {
  return shot.At(22, 240 + 11 * i);
}
// The highlighted item (frame in colour 12), 0 when none or more than one.
int HighlightedItem(const host::PngImage& shot) {
  int found = 0;
  for (int i = 1; i <= 4; ++i) {
    if (ItemFramePixel(shot, i) != 12) continue;
    if (found != 0) return 0;
    found = i;
  }
  return found;
}

int CountColour(const host::PngImage& shot, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += shot.At(x, y) == colour;
  }
  return count;
}

// The description lines of area 4 (the bar from (207, 250) to (629, 300)).
std::vector<uint8_t> DescriptionPixels(const host::PngImage& shot) {
  std::vector<uint8_t> pixels;
  for (int y = 250; y <= 300; ++y) {
    for (int x = 207; x <= 629; ++x) pixels.push_back(shot.At(x, y));
  }
  return pixels;
}

// A click on the footer strip of area 3, where "MAIN MENU" and "AltX Quit" stand.
const std::string kClickQuitStrip = "click 90 325";
// The quit question's red fill, left of its text.
constexpr int kQuestionX = 250, kQuestionY = 165;

class MainMenu : public MorvScenario {
 protected:
};

TEST_F(MainMenu, TheMainScreenShowsItsFourChoicesWithTheFirstHighlightedAndDescribed) {
  MorvRun run = Run({}, {ShotLine("main")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage shot = ReadShot("main");
  ASSERT_EQ(shot.width, 640);

  struct Pixel {
    int x, y, colour;
    const char* what;
  };
  const Pixel pixels[] = {
      {0, 0, 15, "screen border"},
      {639, 349, 15, "screen border, bottom right"},
      {5, 241, 11, "active frame on area 3"},
      {189, 241, 0, "no frame on area 4"},
      {8, 100, 14, "outline of area 5's box"},
      {20, 200, 1, "fill of area 5's box"},
      {8, 300, 14, "outline of area 3's box"},
      {191, 300, 14, "outline of area 4's box"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(shot.At(p.x, p.y), p.colour) << p.what;

  EXPECT_EQ(HighlightedItem(shot), 1);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(ItemFramePixel(shot, i), 1) << "item " << i;
  // Item 1's label in colour 11, the others in 14 (labels from x 54, bottoms on 11 i + 245).
  EXPECT_GT(CountColour(shot, 54, 248, 164, 255, 11), 20);
  EXPECT_EQ(CountColour(shot, 54, 248, 164, 255, 14), 0);
  EXPECT_GT(CountColour(shot, 54, 259, 164, 266, 14), 20);
  EXPECT_EQ(CountColour(shot, 54, 259, 164, 266, 11), 0);
  // The description of item 1 in colour 11 on the box fill; title block and help lines
  // in colour 14.
  EXPECT_GT(CountColour(shot, 207, 251, 629, 300, 11), 200);
  EXPECT_GT(CountColour(shot, 9, 9, 629, 234, 14), 500);
  EXPECT_GT(CountColour(shot, 195, 318, 626, 335, 14), 200);
  // "MAIN MENU" and "AltX Quit" at the foot of area 3.
  EXPECT_GT(CountColour(shot, 12, 305, 177, 333, 14), 50);
}

TEST_F(MainMenu, ArrowsMoveTheHighlightRoundTheBoxAndOtherKeysDoNothing) {
  const struct {
    std::vector<std::string> keys;
    int item;
  } cases[] = {
      {{}, 1},
      {{"key Down"}, 2},
      {{"key Up"}, 4},
      {{"key Up", "key Up"}, 3},
      {{"key Down", "key Down", "key Down", "key Down"}, 1},
      {{"key Up", "key Down"}, 1},
      {{"key 5", "key a", "key Alt-M", "key Left", "key Right"}, 1},
  };
  for (const auto& c : cases) {
    std::string keys;
    for (const std::string& key : c.keys) keys += key + "; ";
    SCOPED_TRACE(keys);
    std::vector<std::string> script = c.keys;
    script.push_back(ShotLine("after"));
    MorvRun run = Run({}, script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(HighlightedItem(ReadShot("after")), c.item);
  }
}

TEST_F(MainMenu, PressingFiveChangesNothingOnTheScreen) {
  MorvRun run = Run({}, {ShotLine("before"), "key 5", ShotLine("after")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadShot("before").indices, ReadShot("after").indices);
}

TEST_F(MainMenu, EachItemHasItsOwnDescription) {
  MorvRun run = Run({}, {ShotLine("d1"), "key Down", ShotLine("d2"), "key Down", ShotLine("d3"),
                         "key Down", ShotLine("d4"), "key Down", ShotLine("d1again")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string names[] = {"d1", "d2", "d3", "d4"};
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NE(DescriptionPixels(ReadShot(names[a])), DescriptionPixels(ReadShot(names[b])))
          << names[a] << " and " << names[b];
    }
  }
  EXPECT_EQ(ReadShot("d1again").indices, ReadShot("d1").indices) << "round the box and back";
}

TEST_F(MainMenu, TheHighlightFollowsTheMouseWithoutAClick) {
  MorvRun run = Run({}, {"mouse 60 273", ShotLine("over3"), "mouse 100 284", ShotLine("over4"),
                         "mouse 400 100", ShotLine("away")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(HighlightedItem(ReadShot("over3")), 3);
  EXPECT_EQ(HighlightedItem(ReadShot("over4")), 4);
  EXPECT_EQ(HighlightedItem(ReadShot("away")), 4) << "leaving the box keeps the highlight";
}

TEST_F(MainMenu, WithTheMouseSwitchedOffPointingAndClickingDoNothing) {
  MorvRun run = Run({"/NOMOUSE"}, {ShotLine("before"), "mouse 60 273", "click 60 273",
                                   kClickQuitStrip, ShotLine("after")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadShot("after").indices, ReadShot("before").indices)
      << "no highlight moved, no subsystem entered, no question asked";
}

TEST_F(MainMenu, ClickingTheQuitStripAsksAndNoLeavesEverythingAsItWas) {
  MorvRun run = Run({}, {"key Down", ShotLine("before"), kClickQuitStrip, ShotLine("asked"),
                         "key n", ShotLine("after")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadShot("asked").At(kQuestionX, kQuestionY), 4) << "the quit question is up";
  EXPECT_EQ(ReadShot("after").indices, ReadShot("before").indices);
}

TEST_F(MainMenu, AltXEscapeAndTheQuitStripEndTheRunOnYes) {
  const std::vector<std::vector<std::string>> cases = {
      {"key Alt-X", "key y"},
      {"key Esc", "key y"},
      {"key Esc", "key Tab", "key Enter"},
      {kClickQuitStrip, "key Y"},
      {"key Down", "key Esc", "key n", "key Alt-X", "key y"},
  };
  for (const std::vector<std::string>& keys : cases) {
    SCOPED_TRACE(keys.front() + " ... " + keys.back());
    std::vector<std::string> script = keys;
    script.insert(script.end(), {ShotLine("late"), "key Down", ShotLine("late")});
    MorvRun run = Run({}, script);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_FALSE(ShotTaken("late")) << "the program ended at YES";
    ::unlink(Shot("late").c_str());
  }
}

TEST_F(MainMenu, ASubsystemReturnsToTheMainScreenWithItsItemHighlightedAndMarked) {
  const struct {
    std::vector<std::string> choose;
    int item;
  } cases[] = {
      {{"key 1", "key Alt-M", "key y"}, 1},                // the tutorial is left through Alt-M
      {{"key Down", "key Enter", "key Esc", "key y"}, 2},  // the workbench through Esc
      {{"click 60 273", "key Alt-M", "key y"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    std::vector<std::string> script = c.choose;
    script.insert(script.end(), {ShotLine("back"), "key Down", ShotLine("next")});
    MorvRun run = Run({}, script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const host::PngImage back = ReadShot("back");
    EXPECT_EQ(HighlightedItem(back), c.item);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(MarkerPixel(back, i), i == c.item ? 15 : 1) << "marker of item " << i;
    }
    EXPECT_EQ(back.At(5, 241), 11) << "area 3 is the active area again";
    EXPECT_EQ(back.At(189, 241), 0);
    // The menu goes on from there.
    EXPECT_EQ(HighlightedItem(ReadShot("next")), c.item % 4 + 1);
  }
}

TEST_F(MainMenu, TheSetupChoiceMarksItem4AndKeepsTheMainScreen) {
  MorvRun run = Run({}, {"key Up", ShotLine("before"), "key Enter", "key Esc", ShotLine("after")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage before = ReadShot("before");
  const host::PngImage after = ReadShot("after");
  EXPECT_EQ(HighlightedItem(after), 4);
  EXPECT_EQ(MarkerPixel(after, 4), 15);
  EXPECT_EQ(MarkerPixel(after, 1), 1);
  EXPECT_EQ(CountColour(after, 9, 9, 629, 234, 14), CountColour(before, 9, 9, 629, 234, 14))
      << "the title block is the one drawn before";
}

TEST_F(MainMenu, MonochromeAndHerculesScreensFollowTheColourRulesAndTheWiderLayout) {
  const struct {
    std::vector<std::string> options;
    int width;
    int box_right_x;  // the outline of area 5's box on its right side
  } cases[] = {
      {{"--monochrome"}, 640, 630},
      {{"--adapter=hercules"}, 720, 708},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.front());
    MorvRun run = Run(c.options, {ShotLine("mono")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const host::PngImage shot = ReadShot("mono");
    ASSERT_EQ(shot.width, c.width);
    EXPECT_EQ(shot.At(8, 100), 15) << "white outline";
    EXPECT_EQ(shot.At(c.box_right_x, 100), 15) << "white outline on the right";
    EXPECT_EQ(shot.At(20, 200), 0) << "black fill";
    EXPECT_EQ(shot.At(5, 241), 15) << "the active frame in white";
    EXPECT_EQ(ItemFramePixel(shot, 1), 15) << "item 1's frame in white";
    EXPECT_EQ(ItemFramePixel(shot, 2), 0);
  }
}

// ---- The speaker log: the welcome tunes and the menu notes.

// The tone changes a run of steps makes from start_ms, as the speaker log writes them.
std::vector<host::ToneChange> ChangesOf(const std::vector<SpeakerStep>& steps, uint64_t start_ms) {
  std::vector<host::ToneChange> changes;
  uint32_t current_hz = 0;
  uint64_t t = start_ms;
  for (const SpeakerStep& step : steps) {
    if (!step.keep_tone && step.frequency_hz != current_hz) {
      changes.push_back({t, step.frequency_hz});
      current_hz = step.frequency_hz;
    }
    t += step.wait_ms;
  }
  return changes;
}

// The changes of the steps, placed so that the first falls where the log's first does
// (a tune may begin with a rest, and the log starts at its first tone).
std::vector<host::ToneChange> ChangesAlignedTo(const std::vector<SpeakerStep>& steps,
                                               const std::vector<host::ToneChange>& log) {
  std::vector<host::ToneChange> changes = ChangesOf(steps, 0);
  if (changes.empty() || log.empty()) return changes;
  const uint64_t shift_ms = log.front().time_ms - changes.front().time_ms;
  for (host::ToneChange& change : changes) change.time_ms += shift_ms;
  return changes;
}

// The tunes a run with --seed=seed plays: the welcome screen's, then each subsystem's.
std::vector<int> TunesForSeed(uint64_t seed, int count) {
  UniformRandom random(seed);
  std::vector<int> tunes;
  for (int i = 0; i < count; ++i) tunes.push_back(1 + static_cast<int>(random.Below(kTuneCount)));
  return tunes;
}

// Appends the steps to `expected` and returns them.
std::vector<SpeakerStep> Then(std::vector<SpeakerStep>* expected,
                              const std::vector<SpeakerStep>& steps) {
  expected->insert(expected->end(), steps.begin(), steps.end());
  return steps;
}

TEST_F(MainMenu, WithMusicTheSeededWelcomeTuneIsFollowedAtOnceByTheNoteOfItem1) {
  // Two seeds that choose different tunes, so the choice is seen to follow the seed.
  uint64_t other_seed = 2;
  while (TunesForSeed(other_seed, 1) == TunesForSeed(1, 1)) ++other_seed;
  for (const uint64_t seed : {uint64_t{1}, other_seed}) {
    SCOPED_TRACE(seed);
    MusicOn();
    MorvRun run = Run({"--seed=" + std::to_string(seed), SpeakerOption()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<host::ToneChange> tones = Tones();
    ASSERT_FALSE(tones.empty());

    std::vector<SpeakerStep> expected;
    Then(&expected, ParseMusic(Tune(TunesForSeed(seed, 1)[0])));
    Then(&expected, NoteSteps(523, 100, 'N'));  // item 1 gets the highlight
    EXPECT_EQ(tones, ChangesAlignedTo(expected, tones));
  }
}

TEST_F(MainMenu, WithMusicEveryMoveSoundsTheNewItemsNote) {
  MusicOn();
  MorvRun run = Run({"--seed=5", SpeakerOption()},
                    {"key Down", "key Down", "key Up", "key Up", "key Up", "key 5"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<uint32_t> notes;
  const std::vector<host::ToneChange> tones = Tones();
  const size_t tune_changes = ChangesOf(ParseMusic(Tune(TunesForSeed(5, 1)[0])), 0).size();
  ASSERT_GE(tones.size(), tune_changes);
  for (size_t i = tune_changes; i < tones.size(); ++i) {
    if (tones[i].frequency_hz != 0) notes.push_back(tones[i].frequency_hz);
  }
  // Item 1 at the start, then 2, 3, 2, 1 and, from item 1 upwards, item 4.
  EXPECT_EQ(notes, (std::vector<uint32_t>{523, 554, 587, 554, 523, 622}));
}

TEST_F(MainMenu, WithoutMusicNothingSoundsAtAll) {
  MorvRun run = Run({"--seed=5", SpeakerOption()}, {"key Down", "key 1", "key Up"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Tones().empty());
}

TEST_F(MainMenu, ASubsystemsWelcomeTuneIsTheGeneratorsNextDraw) {
  MusicOn();
  MorvRun run = Run({"--seed=11", SpeakerOption()}, {"key 2"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<host::ToneChange> tones = Tones();
  ASSERT_FALSE(tones.empty());

  // The welcome tune and item 1's note; then the subsystem's welcome tune and the
  // workbench's first highlight, item 1's note: all in one run of steps, with no pause in
  // between.
  const std::vector<int> tunes = TunesForSeed(11, 2);
  std::vector<SpeakerStep> expected;
  Then(&expected, ParseMusic(Tune(tunes[0])));
  Then(&expected, NoteSteps(523, 100, 'N'));
  const size_t before_choice = ChangesOf(expected, 0).size();
  ASSERT_GT(tones.size(), before_choice);
  EXPECT_EQ(std::vector<host::ToneChange>(tones.begin(), tones.begin() + before_choice),
            ChangesAlignedTo(expected, tones));

  const std::vector<host::ToneChange> after_choice(tones.begin() + before_choice, tones.end());
  std::vector<SpeakerStep> after;
  Then(&after, ParseMusic(Tune(tunes[1])));
  Then(&after, NoteSteps(523, 100, 'N'));
  EXPECT_EQ(after_choice, ChangesAlignedTo(after, after_choice));
}

}  // namespace
}  // namespace morv::scenario
