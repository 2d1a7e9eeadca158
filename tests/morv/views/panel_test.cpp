// The condition panels of area 2 on a headless screen: slots, frames, captions, state
// lines, axes, bars, markers and the ichart, read from a prepared experiment state.
#include "morv/views/condition_panel.h"

#include <gtest/gtest.h>

#include "tests/morv/views/views_fixture.h"

namespace morv {
namespace {

using ui_test::ScreenSetup;

class PanelTest : public views_test::ViewsTest {
 protected:
  void StartPanels(int menu_kind, ScreenSetup display = {}) {
    StartScreen(menu_kind, display);
    state_ = ExperimentState{};
    variables_ = VariableTable{};
    grid().common_scale = 1;
    area_ = AreaBoundsFor(kUpperRight, ui().display().screen_x_offset);
  }
  // A pixel at panel coordinates of slot s.
  int At(int slot, int dx, int dy) {
    const PanelPoint o = PanelOrigin(ui(), slot);
    return Pixel(area_.x1 + o.x + dx, area_.y1 + o.y + dy);
  }
  // Counts pixels of a colour in a panel-relative box.
  int CountIn(int slot, int color, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += At(slot, x, y) == color;
    }
    return n;
  }
  // The rightmost panel x of a colour in a panel-relative box, -1 when absent.
  int RightmostIn(int slot, int color, int x1, int y1, int x2, int y2) {
    int right = -1;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (At(slot, x, y) == color) right = std::max(right, x);
      }
    }
    return right;
  }
  // Condition 1: active, variable 1 with mean 50, histogram 1 bounds 44.5, 45.5, ...
  void PrepareCondition() {
    ConditionRecord& c = state_.conditions[0];
    c.active = 1;
    c.variable = 1;
    variables_[0].mean = 50;
    variables_[0].count = 100;
    for (int h = 0; h < 2; ++h) {
      for (int j = 0; j < kHistogramCapacity; ++j) c.histograms[h].bounds[j] = 44.5f + j;
    }
    state_.samples_selected = true;
    state_.samples_drawn = 10;
  }
  void Draw(int item, int slot, int kind) {
    PanelSources sources;
    sources.screen = screen_;
    sources.experiment = &state_;
    sources.variables = &variables_;
    DrawConditionPanel(ui(), grid(), item, slot, kind, sources);
  }

  ExperimentState state_;
  VariableTable variables_{};
  Rect area_;
};

TEST_F(PanelTest, SlotsSitInTwoRowsOfTwo) {
  StartPanels(3);
  EXPECT_EQ(PanelOrigin(ui(), 1), (PanelPoint{13, 31}));
  EXPECT_EQ(PanelOrigin(ui(), 2), (PanelPoint{229, 31}));
  EXPECT_EQ(PanelOrigin(ui(), 3), (PanelPoint{13, 135}));
  EXPECT_EQ(PanelOrigin(ui(), 4), (PanelPoint{229, 135}));
  ui().display().screen_x_offset = 39;
  EXPECT_EQ(PanelOrigin(ui(), 1), (PanelPoint{32, 31}));
  EXPECT_EQ(PanelOrigin(ui(), 4), (PanelPoint{248, 135}));
}

TEST_F(PanelTest, EmptyPanelIsAFramedBoxWithItsStateLine) {
  StartPanels(3);
  Draw(1, 1, kPanelFrame);
  EXPECT_EQ(At(1, 0, 0), 15);
  EXPECT_EQ(At(1, 205, 90), 15);
  EXPECT_EQ(At(1, 100, 10), 3);
  EXPECT_GT(CountIn(1, 14, 60, 40, 145, 50), 20);  // "EMPTY SET" around (102, 45)
  EXPECT_EQ(CountIn(1, 12, -1, -12, 206, -1), 0);  // no caption
}

TEST_F(PanelTest, MonochromePanelIsBlackWithAWhiteOutline) {
  StartPanels(3, ScreenSetup{host::Adapter::Ega, false});
  PrepareCondition();
  state_.conditions[0].histograms[0].counts[6] = 30;
  Draw(1, 1, kPanelMeansOwnScale);
  EXPECT_EQ(At(1, 0, 45), 15);
  EXPECT_EQ(At(1, 100, 10), 0);
  const int bx = 9 + 13 * 6;
  EXPECT_EQ(At(1, bx, 78), 15);      // bar outline
  EXPECT_EQ(At(1, bx + 2, 70), 0);   // hollow
  EXPECT_EQ(At(1, bx + 3, 70), 15);  // the mean's marker, white
  EXPECT_EQ(At(1, bx, 78 - 30 - 1), 15);
}

TEST_F(PanelTest, CaptionsLeftAndRightWithTheirStripsCleared) {
  StartPanels(3);
  ui_test::PaintNoise(ui().g);
  PrepareCondition();
  state_.conditions[1] = state_.conditions[0];
  Draw(1, 1, kPanelMeansOwnScale);
  Draw(2, 2, kPanelMeansOwnScale);
  // Slot 1: the strip (0..130, -11..-1) holds only background and caption.
  const int left_total = CountIn(1, 1, 0, -11, 130, -1) + CountIn(1, 12, 0, -11, 130, -1);
  EXPECT_EQ(left_total, 131 * 11);
  EXPECT_GT(CountIn(1, 12, 0, -11, 10, -1), 0);  // starts at px
  // Slot 2: right-justified, ending at px + 205.
  const int right_total = CountIn(2, 1, 73, -11, 205, -1) + CountIn(2, 12, 73, -11, 205, -1);
  EXPECT_EQ(right_total, 133 * 11);
  EXPECT_GE(RightmostIn(2, 12, 73, -11, 205, -1), 200);
  EXPECT_EQ(CountIn(2, 12, 73, -11, 140, -1), 0);
}

TEST_F(PanelTest, OwnScaleHistogramBarsAxisAndMeanMarker) {
  StartPanels(3);
  PrepareCondition();
  ConditionHistogram& h = state_.conditions[0].histograms[0];
  h.counts[0] = 6000;  // divisor 6000 div 75 + 1 = 81: bar 1 is 74 + 1 pixels high
  h.counts[1] = 50;    // below the divisor: a flat line
  h.counts[2] = 0;     // nothing
  Draw(1, 1, kPanelMeansOwnScale);
  EXPECT_EQ(At(1, 2, 79), 12);  // axis
  EXPECT_EQ(At(1, 203, 79), 12);
  EXPECT_EQ(At(1, 12, 80), 12);  // ticks
  EXPECT_EQ(At(1, 12, 81), 12);
  EXPECT_EQ(At(1, 12 + 13 * 14, 81), 12);
  EXPECT_EQ(At(1, 9, 78), 15);
  EXPECT_EQ(At(1, 9, 78 - 75), 15);
  EXPECT_EQ(At(1, 9, 78 - 76), 3);
  EXPECT_EQ(At(1, 12, 40), 1);  // filled in colour 1
  EXPECT_EQ(At(1, 22, 78), 15);
  EXPECT_EQ(At(1, 28, 78), 15);
  EXPECT_EQ(At(1, 22, 77), 3);
  EXPECT_EQ(CountIn(1, 15, 35, 2, 41, 78), 0);
  // Mean 50 is first at or below bound 7 (50.5): the marker at px + 12 + 13 * 6.
  EXPECT_EQ(At(1, 12 + 13 * 6, 1), 12);
  EXPECT_EQ(At(1, 12 + 13 * 6, 60), 12);
  EXPECT_EQ(At(1, 12 + 13 * 5, 60), 3);
}

TEST_F(PanelTest, CommonScaleDividesHistogramTwo) {
  StartPanels(3);
  PrepareCondition();
  state_.conditions[0].histograms[1].counts[4] = 100;
  grid().common_scale = CommonScaleOf(state_.conditions);
  ASSERT_EQ(grid().common_scale, 2);
  Draw(1, 1, kPanelMeansCommon);
  const int bx = 9 + 13 * 4;
  EXPECT_EQ(At(1, bx, 78 - 51), 15);  // 100 div 2 = 50, plus the outline
  EXPECT_EQ(At(1, bx, 78 - 52), 3);
}

TEST_F(PanelTest, CommonScaleOverActiveConditions) {
  struct Case {
    int count;
    bool active;
    int scale;
  };
  const Case cases[] = {{0, true, 1},     {75, true, 1},    {76, true, 2},
                        {6000, true, 80}, {6001, true, 81}, {6000, false, 1}};
  for (const Case& c : cases) {
    ConditionSet conditions{};
    conditions[2].active = c.active;
    conditions[2].histograms[1].counts[24] = static_cast<uint16_t>(c.count);
    conditions[0].active = 1;
    conditions[0].histograms[1].counts[0] = 10;
    EXPECT_EQ(CommonScaleOf(conditions), c.scale) << c.count << " active " << c.active;
  }
}

TEST_F(PanelTest, InactiveConditionShowsEmptySetWithoutAxes) {
  StartPanels(3);
  Draw(3, 3, kPanelMeansOwnScale);
  EXPECT_EQ(At(3, 2, 79), 3);
  EXPECT_EQ(At(3, 12, 81), 3);
  EXPECT_GT(CountIn(3, 14, 60, 40, 145, 50), 20);
}

TEST_F(PanelTest, ActiveConditionBeforeSamplingShowsAxesOnly) {
  StartPanels(3);
  PrepareCondition();
  state_.samples_selected = false;
  state_.conditions[0].histograms[0].counts[0] = 40;
  Draw(1, 1, kPanelMeansOwnScale);
  EXPECT_EQ(At(1, 2, 79), 12);
  EXPECT_EQ(At(1, 9, 78), 3);                      // no bars
  EXPECT_GT(CountIn(1, 14, 50, 40, 155, 50), 20);  // "ACTIVE SET"
}

TEST_F(PanelTest, WorkbenchAxisHasTwentyFiveTicks) {
  StartPanels(2);
  Draw(1, 1, kPanelMeansOwnScale);  // the workbench draws its axes even when inactive
  for (int h = 0; h < 25; ++h) EXPECT_EQ(At(1, 6 + 8 * h, 80), 12) << h;
  EXPECT_EQ(At(1, 10, 80), 3);
}

TEST_F(PanelTest, IchartLimitLinesExpectedRowAndMarks) {
  StartPanels(3);
  PrepareCondition();
  ConditionRecord& c = state_.conditions[0];
  // Mean 50, SE 1.3: bound2[1] = 46.1 in steps of 0.6.
  for (int j = 0; j < kHistogramCapacity; ++j) c.histograms[1].bounds[j] = 46.1f + 0.6f * j;
  c.exp_ob = 50;
  c.means[0] = 46.0f;  // row 1
  c.means[1] = 50.0f;  // row 8 (bound 50.3)
  state_.samples_drawn = 2;
  Draw(1, 1, kPanelIchart);
  EXPECT_EQ(At(1, 22, 2), 12);  // vertical axis
  EXPECT_EQ(At(1, 22, 88), 12);
  EXPECT_EQ(At(1, 17, 45), 12);          // a long tick
  EXPECT_EQ(At(1, 100, 15), 14);         // LL line
  EXPECT_EQ(At(1, 100, 75), 14);         // UL line
  EXPECT_EQ(At(1, 200, 5 + 5 * 8), 12);  // expected value's row
  // Sample 1 at (px + 24, py + 10), sample 2 at (px + 27, py + 45): plus shapes.
  for (auto [x, y] : {std::pair{24, 10}, std::pair{27, 45}}) {
    EXPECT_EQ(At(1, x, y), 15);
    EXPECT_EQ(At(1, x - 1, y), 15);
    EXPECT_EQ(At(1, x, y + 1), 15);
  }
}

TEST_F(PanelTest, DatabaseVariableHistogram) {
  StartPanels(3);
  variables_[4].name = "Income";
  variables_[4].count = 20;
  variables_[4].mean = 12.5;
  variables_[4].mean_bin = 8;
  HistogramTable histograms{};
  histograms[4].heights[7] = 75;
  PanelSources sources;
  sources.screen = screen_;
  sources.experiment = &state_;
  sources.variables = &variables_;
  sources.histograms = &histograms;
  DrawConditionPanel(ui(), grid(), 5, 2, kPanelDbVariable, sources);
  const int bx = 9 + 13 * 7;
  EXPECT_EQ(At(2, bx, 78 - 76), 15);     // height 75 with p = 1
  EXPECT_EQ(At(2, 12 + 13 * 7, 1), 12);  // the mean's bin marker
  EXPECT_EQ(At(2, 2, 79), 12);
  EXPECT_GT(CountIn(2, 12, 73, -11, 205, -1), 0);  // the name as caption
  EXPECT_GT(CountIn(2, 14, 60, 82, 170, 90), 0);   // "Mean: ..."
}

TEST_F(PanelTest, DrawingKeepsTheCallersSettings) {
  StartPanels(3);
  ui().g.SetViewPort(0, 0, 100, 100, true);
  SetDrawColor(ui(), 7);
  Draw(1, 4, kPanelRunning);
  EXPECT_EQ(ui().g.GetColor(), 7);
  EXPECT_EQ(ui().g.GetViewSettings().x2, 100);
}

}  // namespace
}  // namespace morv
