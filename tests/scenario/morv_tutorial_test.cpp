// The tutorial in the real program, run headless with a fixed seed: the
// boxes each method selects, read from the screen by colour and compared with the same
// generator replayed here; the notes of every selected box in the speaker log; the way
// back to the menu box, F6 after a selection, and Alt-M while a method waits.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/png.h"
#include "host/speaker_log.h"
#include "morv/design/box_population.h"
#include "morv/ui/menu_box.h"
#include "tests/scenario/morv_scenario.h"

namespace morv {
namespace {

using scenario::MorvRun;

constexpr uint64_t kSeed = 7;

// The fill colour inside box c's face (area 5 starts at (4, 4)).
int FaceFill(const host::PngImage& shot, int c) {
  const BoxCorner corner = BoxPosition(c);
  return shot.At(4 + corner.x + 2, 4 + corner.y + 2);
}

// What the tutorial draws with a seed: the values at entry, new ones when the method
// starts, and the samples of the first selection and of each repeat.
struct Replay {
  BoxPopulation boxes{};
  std::vector<SampleBoxList> samples;
  std::vector<BoxPopulation> populations;
};
Replay ReplayMethod(int method, int selections) {
  UniformRandom random(kSeed);
  Replay replay;
  NewBoxValues(replay.boxes, random);
  for (int i = 0; i < selections; ++i) {
    NewBoxValues(replay.boxes, random);
    SampleBoxList sample{};
    SelectSampleBoxes(method, replay.boxes, sample, random);
    replay.samples.push_back(sample);
    replay.populations.push_back(replay.boxes);
  }
  return replay;
}

class TutorialScenario : public scenario::MorvScenario {
 protected:
  MorvRun RunSeeded(const std::vector<std::string>& script) {
    return Run({"--seed=" + std::to_string(kSeed), SpeakerOption()}, script);
  }
};

TEST_F(TutorialScenario, EachMethodSelectsTheReplayedSampleInItsColoursAndSoundsItsBoxes) {
  MusicOn();
  for (int method = 1; method <= kMethodCount; ++method) {
    SCOPED_TRACE(method);
    const std::string key = "key " + std::to_string(method);
    MorvRun run = RunSeeded({"key 1", key, "key Enter", ShotLine("first"), "key Enter",
                             ShotLine("second"), "key Esc", ShotLine("menu")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Replay replay = ReplayMethod(method, 2);
    std::vector<uint32_t> expected_notes;
    for (int selection = 0; selection < 2; ++selection) {
      const host::PngImage shot = ReadShot(selection == 0 ? "first" : "second");
      const SampleBoxList& sample = replay.samples[selection];
      std::vector<int> mark(kBoxCount + 1, 0);
      for (int k = 1; k <= kSampleSize; ++k) {
        mark[sample[k]] = MemberMark(method, k);
        for (uint32_t note : BoxNotes(sample[k])) expected_notes.push_back(note);
      }
      for (int c = 1; c <= kBoxCount; ++c) {
        EXPECT_EQ(FaceFill(shot, c), BoxFillFor(c, mark[c], MethodColouring(method)).colour)
            << "selection " << selection + 1 << " box " << c;
      }
    }
    // Back in the menu box: its frame, the item highlighted and marked, the note of the
    // item last of all.
    const host::PngImage menu = ReadShot("menu");
    EXPECT_EQ(menu.At(5, 241), 11);
    EXPECT_EQ(menu.At(189, 241), 0) << "area 4 lost the frame";
    EXPECT_EQ(menu.At(24, 240 + 11 * method), 12);
    EXPECT_EQ(menu.At(22, 240 + 11 * method), 15) << "the marker";
    expected_notes.push_back(kMenuNotes[method]);
    const std::vector<uint32_t> notes = Notes();
    ASSERT_GE(notes.size(), expected_notes.size());
    EXPECT_EQ(std::vector<uint32_t>(notes.end() - expected_notes.size(), notes.end()),
              expected_notes);
  }
}

TEST_F(TutorialScenario, AltMWhileAMethodWaitsAsksAndANoKeepsWaiting) {
  MorvRun run = RunSeeded({"key 1", "key 3", "key Alt-M", "key n", "key Enter",
                           ShotLine("selected"), "key Alt-M", "key y", ShotLine("main")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage selected = ReadShot("selected");
  int red = 0, green = 0;
  for (int c = 1; c <= kBoxCount; ++c) {
    red += FaceFill(selected, c) == 4;
    green += FaceFill(selected, c) == 2;
  }
  EXPECT_EQ(red, 4);
  EXPECT_EQ(green, 4);
  // YES leaves the tutorial for the main screen, item 1 highlighted and marked.
  const host::PngImage main = ReadShot("main");
  EXPECT_EQ(main.At(24, 251), 12);
  EXPECT_EQ(main.At(22, 251), 15);
  EXPECT_EQ(FaceFill(main, 1), 1) << "the boxes are gone";
}

TEST_F(TutorialScenario, F6AfterASelectionShowsThePageAndEscBeforeItReturnsAtOnce) {
  MorvRun run = RunSeeded({"key 1", "key 5", "key Enter", "key F6", ShotLine("page"), "key 4",
                           "key Esc", ShotLine("menu")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const host::PngImage page = ReadShot("page");
  // Only the area's fill and the page's yellow text are left of the boxes and the panel.
  int yellow = 0, others = 0;
  for (int y = 9; y <= 234; ++y) {
    for (int x = 9; x <= 629; ++x) {
      yellow += page.At(x, y) == 14;
      others += page.At(x, y) != 14 && page.At(x, y) != 1;
    }
  }
  EXPECT_EQ(others, 0);
  EXPECT_GT(yellow, 1000) << "twenty lines of text";
  EXPECT_EQ(page.At(5, 241), 11) << "back in the menu box";
  EXPECT_EQ(page.At(24, 240 + 55), 12) << "item 5 highlighted";

  // Item 4, then Esc before the selection: new plain-striped boxes, nothing selected.
  const host::PngImage menu = ReadShot("menu");
  for (int c = 1; c <= kBoxCount; ++c) {
    EXPECT_EQ(FaceFill(menu, c), c <= 16 ? 7 : 8) << "box " << c;
  }
  EXPECT_EQ(menu.At(5, 241), 11);
  EXPECT_EQ(menu.At(24, 240 + 44), 12);
}

TEST_F(TutorialScenario, ASelectionEndsWithTwoBeepsWhenSoundsIsOn) {
  // given Music off (the boxes animate in silence) and Sounds on or off
  // when method 1 selects its sample
  // then the speaker sounds 50 Hz for 200 ms and then 100 Hz for 200 ms, or nothing at all
  for (const bool sounds : {true, false}) {
    SCOPED_TRACE(sounds ? "Sounds on" : "Sounds off");
    StartAfresh();
    WriteSetup(std::string(1, '\0') + (sounds ? '\1' : '\0') + std::string("\1\1\5\1", 4));
    const MorvRun run = RunSeeded({"key 1", "key 1", "key Enter", "wait 1000"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<host::ToneChange> tones = Tones();
    if (!sounds) {
      EXPECT_TRUE(tones.empty());
      continue;
    }
    ASSERT_EQ(tones.size(), 4u);
    const uint64_t start = tones[0].time_ms;
    const std::vector<host::ToneChange> expected = {
        {start, 50}, {start + 200, 0}, {start + 200, 100}, {start + 400, 0}};
    EXPECT_EQ(tones, expected);
  }
}

}  // namespace
}  // namespace morv
