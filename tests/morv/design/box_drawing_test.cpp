// The boxes and the results panel drawn on a headless screen: fills by pixel on colour
// and monochrome displays, the animation that leaves a selected box as drawn, its notes
// in the speaker log, and the tutorial's first screen and F6 page in process.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "morv/design/box_drawing.h"
#include "morv/design/box_population.h"
#include "morv/design/design_state.h"
#include "morv/design/design_texts.h"
#include "morv/design/method_pages.h"
#include "morv/design/sample_design.h"
#include "morv/sound/music.h"
#include "tests/morv/ui/toolkit_fixture.h"

namespace morv {
namespace {

using ui_test::ScreenSetup;
using ui_test::ScriptEnded;
using ui_test::ToolkitTest;

// Box c's front face in screen pixels (area 5 starts at (4, 4)).
struct Face {
  int x, y;
};
// BoxPosition gives a corner relative to area 5, so 4 is added to both coordinates to get the
// screen pixels that Pixel takes.
Face FaceOf(int c) {
  const BoxCorner corner = BoxPosition(c);
  return Face{4 + corner.x, 4 + corner.y};
}

// The toolkit's screen with a fresh tutorial state.
class DesignScreenTest : public ToolkitTest {
 protected:
  // A pixel of the run's drawing page.
  int Pixel(int x, int y) { return ui_test::Pixel(graphics(), x, y); }
  // The colours inside box c's face and how often each comes.
  std::map<int, int> FaceColours(int c) {
    // Both loops start one pixel in and stop one pixel short of the far edge, so the outline's
    // colour is not counted: the map holds only the fill and what is drawn over it.
    const Face face = FaceOf(c);
    std::map<int, int> counts;
    for (int y = face.y + 1; y < face.y + kBoxFaceHeight - 1; ++y) {
      for (int x = face.x + 1; x < face.x + kBoxFaceWidth - 1; ++x) ++counts[Pixel(x, y)];
    }
    return counts;
  }
  void SetAllValues(int value) {
    // Boxes are numbered from 1, so element 0 is left alone. The value is narrowed to a byte and
    // must lie in 0 to 255.
    for (int c = 1; c <= kBoxCount; ++c) design_.boxes[c] = Box{static_cast<uint8_t>(value), false};
  }

  // GoogleTest builds a new fixture for each test, but a test that calls Start and TearDown in a
  // loop carries this state from one round to the next.
  DesignState design_;
};

class BoxDrawing : public DesignScreenTest {};

TEST_F(BoxDrawing, FillsOutlinesAndDepthOnAColourDisplay) {
  Start({});
  SetAllValues(40);
  struct Case {
    int c, mark, colouring, fill;
  };
  // With colouring 2 the fill changes between boxes 16 and 17. With colouring 4 it changes between
  // 8 and 9 and again between 24 and 25. A mark wins over the colouring: box 20 with mark 2 is
  // filled with 2, although colouring 2 gives its unmarked neighbour 17 the fill 8.
  const Case cases[] = {
      {1, 0, 0, 3}, {32, 0, 0, 3}, {16, 0, 2, 7},  {17, 0, 2, 8}, {8, 0, 4, 7},
      {9, 0, 4, 8}, {24, 0, 4, 9}, {25, 0, 4, 12}, {3, 1, 0, 4},  {20, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    DrawBox(ui(), design_.boxes, c.c, c.mark, c.colouring);
    const Face face = FaceOf(c.c);
    EXPECT_EQ(Pixel(face.x + 2, face.y + 2), c.fill);
    // One pixel inside the outline's far corner at (39, 34): together with the point before, it
    // shows that the fill spans the face.
    EXPECT_EQ(Pixel(face.x + 38, face.y + 33), c.fill);
    EXPECT_EQ(Pixel(face.x, face.y + 10), 7) << "outline";
    EXPECT_EQ(Pixel(face.x + 39, face.y + 34), 7);
    EXPECT_EQ(Pixel(face.x + 39 + kBoxDepth, face.y + 10), 7) << "the side, 8 deep";
    EXPECT_EQ(Pixel(face.x + 44, face.y - 6), 7) << "the top";
  }
}

TEST_F(BoxDrawing, MonochromeBoxesUseTheFillPatternsInWhite) {
  Start({}, ScreenSetup{host::Adapter::Vga, false});
  SetAllValues(40);
  struct Case {
    int c, mark, colouring, pattern;
  };
  // Here too a mark wins: box 4 with mark 1 gets pattern 3 and box 12 with mark 2 gets pattern 8,
  // whatever colouring 4 would give them.
  const Case cases[] = {
      {1, 0, 0, 0},  {17, 0, 2, 10}, {10, 0, 4, 10}, {20, 0, 4, 11},
      {30, 0, 4, 9}, {4, 1, 4, 3},   {12, 2, 4, 8},
  };
  gfx::Graphics& g = ui().g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    DrawBox(ui(), design_.boxes, c.c, c.mark, c.colouring);
    // A strip of the face above the value: the pattern alone.
    const Face face = FaceOf(c.c);
    // Kept row by row, 38 pixels by 6; the comparison below must walk the face in the same order,
    // as it advances a single index.
    std::vector<uint8_t> strip;
    int lit = 0;
    for (int y = face.y + 1; y <= face.y + 6; ++y) {
      for (int x = face.x + 1; x <= face.x + 38; ++x) {
        strip.push_back(static_cast<uint8_t>(Pixel(x, y)));
        lit += Pixel(x, y) != 0;
        EXPECT_TRUE(Pixel(x, y) == 0 || Pixel(x, y) == 15);
      }
    }
    // Pattern 0 must leave the strip black, and each other pattern must light at least one pixel
    // of it.
    EXPECT_EQ(lit == 0, c.pattern == 0);
    // The same pattern drawn again over the strip changes nothing.
    g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
    // The view port now covers the whole screen, so Bar takes the same coordinates as Pixel.
    g.SetFillStyle(c.pattern, 15);
    g.Bar(face.x + 1, face.y + 1, face.x + 38, face.y + 6);
    int changed = 0;
    size_t i = 0;
    for (int y = face.y + 1; y <= face.y + 6; ++y) {
      for (int x = face.x + 1; x <= face.x + 38; ++x) changed += Pixel(x, y) != strip[i++];
    }
    EXPECT_EQ(changed, 0) << "pattern " << c.pattern;
    EXPECT_EQ(Pixel(face.x, face.y + 10), 15) << "the outline in white";
  }
}

TEST_F(BoxDrawing, TheAnimationLeavesASelectedBoxAsDrawnAndSoundsItsThreeNotes) {
  // Each box gets its own Start and TearDown, because the tone log is compared whole and must hold
  // this box's notes alone.
  for (int c : {1, 9}) {
    SCOPED_TRACE(c);
    Start({});
    ui().setup().music = 1;
    SetAllValues(56);
    DrawBox(ui(), design_.boxes, c, 0, 0);
    // Colour 14 is the value's digits. The count must be above zero, or the comparison after the
    // animation would prove nothing.
    const int glyph_pixels = FaceColours(c)[14];
    ASSERT_GT(glyph_pixels, 0);

    // Read after the unmarked drawing, so only the marked one is timed.
    const uint64_t start_ms = ui().host.NowMs();
    DrawBox(ui(), design_.boxes, c, 1, 0);
    const uint64_t elapsed_ms = ui().host.NowMs() - start_ms;
    const std::map<int, int> after = FaceColours(c);
    EXPECT_EQ(after.at(14), glyph_pixels) << "the value as drawn";
    // Only the mark's fill 4 and the digits may remain; a leftover pixel of the unmarked fill 3
    // would fail here.
    for (const auto& [colour, count] : after) {
      EXPECT_TRUE(colour == 4 || colour == 14) << "colour " << colour << " x " << count;
    }

    std::vector<SpeakerStep> expected = NoteSteps(BoxNotes(c)[0], 300, 'N');
    for (int i = 1; i < 3; ++i) {
      const std::vector<SpeakerStep> note = NoteSteps(BoxNotes(c)[i], 100, 'N');
      expected.insert(expected.end(), note.begin(), note.end());
    }
    std::vector<host::ToneChange> changes;
    // Turns the steps into the log they should leave. A step that keeps the tone adds its wait but
    // no entry: after waits of 50 and 20 ms, the next change is due at start_ms + 70.
    uint64_t t = start_ms;
    for (const SpeakerStep& step : expected) {
      if (!step.keep_tone) changes.push_back({t, step.frequency_hz});
      t += step.wait_ms;
    }
    EXPECT_EQ(Tones(), changes);
    EXPECT_EQ(elapsed_ms, t - start_ms + 100) << "the three notes, then a pause of 100 ms";
    TearDown();
  }
  // Box 9's notes have about twice the frequencies of box 1's, an octave higher.
  EXPECT_EQ(BoxNotes(1), (std::array<uint32_t, 3>{65, 73, 82}));
  EXPECT_EQ(BoxNotes(9), (std::array<uint32_t, 3>{131, 147, 165}));
}

TEST_F(BoxDrawing, WithoutMusicTheAnimationWaitsTheSameInSilence) {
  Start({});
  SetAllValues(24);
  const uint64_t start_ms = ui().host.NowMs();
  DrawBox(ui(), design_.boxes, 5, 2, 0);
  // The same length as with music: 300 + 100 + 100 for the notes and 100 for the pause.
  EXPECT_EQ(ui().host.NowMs() - start_ms, 600u);
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(Pixel(FaceOf(5).x + 2, FaceOf(5).y + 2), 2);
}

TEST_F(BoxDrawing, TheResultsPanelStandsAtTheRightOfAreaFive) {
  struct Case {
    ScreenSetup display;
    int left, right, fill, outline;
  };
  // The Hercules case expects the black fill although its second setting is true, as in the colour
  // case, so the adapter counts as well as that setting. Its panel stands 39 pixels further right
  // but is equally wide.
  const Case cases[] = {
      {ScreenSetup{}, 424, 624, 2, 15},
      {ScreenSetup{host::Adapter::Vga, false}, 424, 624, 0, 15},
      {ScreenSetup{host::Adapter::Hercules, true}, 463, 663, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Start({}, c.display);
    DrawResultsPanel(ui(), ResultsHeader());
    EXPECT_EQ(Pixel(c.left, 100), c.outline);
    EXPECT_EQ(Pixel(c.right, 100), c.outline);
    EXPECT_EQ(Pixel(c.left + 50, 14), c.outline) << "top = area top + 10";
    EXPECT_EQ(Pixel(c.left + 50, 229), c.outline) << "bottom = area bottom - 10";
    EXPECT_EQ(Pixel(c.left + 2, 200), c.fill);
    EXPECT_EQ(Pixel(c.left - 1, 100), 0) << "nothing drawn outside";
    TearDown();
  }
}

class Tutorial : public DesignScreenTest {
 protected:
  // Runs the tutorial until the script ends.
  void RunUntilScriptEnds() {
    ui().menu().menu_kind = 1;
    // The tutorial is left by the exception thrown when the script runs out. Catching it here lets
    // the tests go on to check the shots, the menu and design_.
    EXPECT_THROW(RunSampleDesign(ui(), design_), ScriptEnded);
  }
};

TEST_F(Tutorial, OpensWithThe32PlainBoxesTheIntroductionAndItem1Highlighted) {
  Start({ShotLine()});
  RunUntilScriptEnds();
  ASSERT_EQ(shots().size(), 1u);
  const Shot& shot = shots()[0];
  for (int c = 1; c <= kBoxCount; ++c) {
    EXPECT_EQ(shot.Pixel(FaceOf(c).x + 2, FaceOf(c).y + 2), 3) << "box " << c;
    EXPECT_GE(design_.boxes[c].value, 24);
  }
  EXPECT_EQ(shot.Pixel(426, 226), 2) << "the results panel";
  EXPECT_EQ(shot.Pixel(5, 241), 11) << "area 3 is active";
  EXPECT_EQ(shot.Pixel(24, 251), 12) << "item 1's frame";
  EXPECT_EQ(shot.Pixel(24, 262), 1) << "item 2 has none";
  EXPECT_EQ(ui().menu().current_item, 1);
  EXPECT_EQ(ui().menu().marker_item, 2);
}

TEST_F(Tutorial, F6BeforeAnyMethodShowsTheSystematicPage) {
  Start({"key F6", ShotLine()});
  RunUntilScriptEnds();
  ASSERT_EQ(shots().size(), 1u);
  // The same page drawn again on the screen gives the same picture of area 5; page 3
  // would not.
  for (int method : {2, 3}) {
    // Drawn on the live screen after the tutorial has ended, while the shot keeps the picture from
    // the script.
    ShowMethodPage(ui(), method);
    int differing = 0;
    for (int y = 4; y <= 239; ++y) {
      for (int x = 4; x <= 634; ++x) differing += shots()[0].Pixel(x, y) != Pixel(x, y);
    }
    EXPECT_EQ(differing == 0, method == 2) << "page " << method;
  }
}

TEST_F(Tutorial, ClicksWhileAMethodWaitsStandForTheKeysOfTheirLines) {
  ui().display().screen_x_offset = 0;
  struct Case {
    int x, y;
    bool done;
    std::optional<uint16_t> key;
  };
  // The same point can give another key once the method is done: (200, 322) gives 13 before and
  // 364 after. An empty key means that the click stands for none.
  const Case cases[] = {
      {200, 342 - 20, false, 13}, {200, 342 - 20, true, 364}, {200, 342 - 30, true, 13},
      {200, 342 - 30, false, {}}, {200, 342 - 10, true, 27},  {488, 342 - 10, false, {}},
      {60, 260, false, 27},       {60, 320, true, 345},       {150, 320, false, 350},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesignWaitClickKey(ui(), c.x, c.y, c.done), c.key) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace morv
