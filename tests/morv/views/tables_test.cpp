// The result tables on a headless screen: where the means list, the estimate table, the
// frequency table and the parameter panel put their texts, and what an inactive
// condition or a zero expected value shows.
#include "morv/views/tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/morv/views/views_fixture.h"

namespace morv {
namespace {

using ui_test::ScreenSetup;

// The pixels of one colour in a box: their extent, empty when count is 0.
struct Extent {
  int count = 0;
  int x1 = 1 << 20, x2 = -1, y1 = 1 << 20, y2 = -1;
};

class TablesTest : public views_test::ViewsTest {
 protected:
  void StartTables(int menu_kind, ScreenSetup display = {}) {
    StartScreen(menu_kind, display);
    state_ = ExperimentState{};
    variables_ = VariableTable{};
    const Rect area = AreaBoundsFor(kUpperRight, ui().display().screen_x_offset);
    origin_x_ = area.x1 + 5;
    origin_y_ = area.y1 + 5;
    panel_x_ = area.x1;
    panel_y_ = area.y1;
  }
  PanelSources Sources() {
    PanelSources s;
    s.screen = screen_;
    s.experiment = &state_;
    s.variables = &variables_;
    s.histograms = &histograms_;
    return s;
  }
  // Pixels of a colour in a box given in table-viewport coordinates (area 2 inset by 5).
  Extent Find(int color, int x1, int y1, int x2, int y2) {
    Extent e;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Pixel(origin_x_ + x, origin_y_ + y) != color) continue;
        ++e.count;
        e.x1 = std::min(e.x1, x);
        e.x2 = std::max(e.x2, x);
        e.y1 = std::min(e.y1, y);
        e.y2 = std::max(e.y2, y);
      }
    }
    return e;
  }
  // The text in a row: from 9 pixels above its baseline to the baseline.
  Extent Row(int color, int baseline, int x1, int x2) {
    return Find(color, x1, baseline - 9, x2, baseline);
  }
  void ActivateCondition(int c, double mu) {
    ConditionRecord& r = state_.conditions[c - 1];
    r.active = 1;
    r.variable = static_cast<uint8_t>(c);
    variables_[c - 1].mean = mu;
    variables_[c - 1].count = 50;
    r.exp_th = static_cast<float>(mu);
    r.exp_ob = mu + 0.25;
    r.se_th = 1.5f;
    r.se_ob = 1.25f;
    for (int j = 0; j < kHistogramCapacity; ++j) r.histograms[0].bounds[j] = 44.5f + j;
  }

  ExperimentState state_;
  VariableTable variables_{};
  HistogramTable histograms_{};
  int origin_x_ = 0, origin_y_ = 0, panel_x_ = 0, panel_y_ = 0;
};

TEST_F(TablesTest, MeansListFillsSixColumnsFor113Means) {
  StartTables(3);
  ActivateCondition(1, 50);
  for (int i = 0; i < kStoredMeans; ++i) state_.conditions[0].means[i] = 40.0f + i / 10.0f;
  state_.samples_drawn = 113;
  DrawMeansList(ui(), 1, Sources());
  // Heading "C1" ends at x = 70 on baseline 34.
  const Extent heading = Row(12, 34, 40, 70);
  EXPECT_GT(heading.count, 0);
  EXPECT_LE(heading.x2, 70);
  // Mean 113: column 5 (x = 70 + 73 * 5), row 18 (y = 34 + 180).
  const int x = 70 + 73 * 5;
  const Extent last = Row(14, 214, x - 45, x + 2);
  EXPECT_GT(last.count, 0);
  EXPECT_LE(last.x2, x);
  EXPECT_GE(last.x2, x - 4);
  EXPECT_GT(Row(12, 214, x - 75, x - 50).count, 0);  // "113."
  EXPECT_EQ(Row(14, 224, x - 45, x + 2).count, 0);   // nothing after it
  // Mean 19 opens column 1 on the top row, beside the heading.
  EXPECT_GT(Row(14, 34, 143 - 45, 143).count, 0);
}

TEST_F(TablesTest, MeansListStopsAtTheSamplesDrawn) {
  StartTables(3);
  ActivateCondition(2, 50);
  state_.samples_drawn = 18;
  DrawMeansList(ui(), 2, Sources());
  EXPECT_GT(Row(14, 34 + 10 * 18, 20, 70).count, 0);
  EXPECT_EQ(Row(14, 34, 98, 143).count, 0);  // no 19th mean
}

TEST_F(TablesTest, EstimateTableColumnsAndInactiveStars) {
  StartTables(3);
  ActivateCondition(1, 50);
  DrawEstimateTable(ui(), Sources());
  // Active heading colour 12, inactive ones colour 4, each ending at X0 + 135 + 70j.
  EXPECT_GT(Row(12, 34, 185, 205).count, 0);
  EXPECT_LE(Row(12, 34, 185, 215).x2, 205);
  for (int j = 2; j <= 4; ++j) {
    const Extent h = Row(4, 34, 135 + 70 * j - 20, 135 + 70 * j + 5);
    EXPECT_GT(h.count, 0) << j;
    EXPECT_LE(h.x2, 135 + 70 * j);
  }
  const int rows[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  for (int i : rows) {
    SCOPED_TRACE(i);
    const int y = 34 + 12 * i;
    const Extent value = Row(14, y, 150, 222);  // condition 1: a number of up to 10 places
    EXPECT_GT(value.count, 0);
    EXPECT_LE(value.x2, 220);
    for (int j = 2; j <= 4; ++j) {
      const int end = 150 + 70 * j;
      const Extent star = Row(14, y, end - 60, end + 2);
      EXPECT_GT(star.count, 0) << "condition " << j;
      EXPECT_LE(star.x2, end);
      EXPECT_GE(star.x1, end - 8) << "only a star";
    }
    EXPECT_GT(Row(12, y, 0, 16).count, 0);  // the row number
  }
  for (int i : {4, 8, 12}) {
    const int y = 34 + 12 * i;
    EXPECT_EQ(Row(12, y, 0, 150).count, 0) << "empty row " << i;
    EXPECT_EQ(Row(14, y, 150, 430).count, 0) << "empty row " << i;
  }
}

TEST_F(TablesTest, HerculesShiftsTheTableByHalfTheOffset) {
  StartTables(3, ScreenSetup{host::Adapter::Hercules, false});
  ASSERT_EQ(ui().display().screen_x_offset, 39);
  DrawEstimateTable(ui(), Sources());
  // Monochrome: the inactive headings are white; the first ends at 19 + 205.
  const Extent h = Row(15, 34, 190, 240);
  EXPECT_GT(h.count, 0);
  EXPECT_LE(h.x2, 19 + 205);
  EXPECT_GE(h.x2, 19 + 200);
}

TEST_F(TablesTest, FrequencyTableRowsAndZeroExpectedValue) {
  StartTables(3);
  ActivateCondition(1, 50);
  state_.samples_selected = true;
  state_.conditions[0].histograms[0].counts[0] = 3;
  state_.conditions[1] = state_.conditions[0];
  state_.conditions[1].exp_th = 0;
  DrawFrequencyTable(ui(), grid(), 1, Sources());
  EXPECT_GT(Row(12, 34, 120, 173).count, 0);  // "Rel.Err."
  EXPECT_LE(Row(12, 34, 120, 180).x2, 173);
  EXPECT_LE(Row(12, 34, 180, 230).x2, 223);  // "Freq."
  const Extent below = Row(14, 46, 0, 53);
  EXPECT_GT(below.count, 0);
  const Extent relative = Row(14, 34 + 12 * 5, 120, 175);
  EXPECT_GT(relative.x2 - relative.x1, 10);  // a number
  EXPECT_GT(Row(14, 214, 0, 53).count, 0);   // "Above"

  StartTables(3);
  ActivateCondition(1, 50);
  state_.conditions[0].exp_th = 0;
  DrawFrequencyTable(ui(), grid(), 1, Sources());
  const Extent star = Row(14, 34 + 12 * 5, 120, 175);
  EXPECT_GT(star.count, 0);
  EXPECT_GE(star.x1, 165) << "a star alone in the Rel.Err. column";
}

TEST_F(TablesTest, ParameterPanelLabelsOnlyWhenActive) {
  StartTables(2);
  SmallParameters p{25, 48.5, 48, 6.25, 36, 60};
  DrawParameterPanel(ui(), grid(), 1, 1, true, p);
  const PanelPoint o = PanelOrigin(ui(), 1);
  auto count = [&](int color, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        n += Pixel(panel_x_ + o.x + x, panel_y_ + o.y + y) == color;
      }
    }
    return n;
  };
  EXPECT_GT(count(12, 60, -10, 145, -2), 0);  // "PARAMETERS"
  EXPECT_GT(count(14, 20, 7, 40, 14), 0);     // "N"
  EXPECT_GT(count(14, 150, 77, 190, 84), 0);  // the maximum, ending at px + 190
  EXPECT_EQ(count(14, 191, 5, 204, 85), 0);

  StartTables(2);
  DrawParameterPanel(ui(), grid(), 1, 1, false, p);
  EXPECT_GT(count(12, 60, -10, 145, -2), 0);
  EXPECT_EQ(count(14, 20, 7, 40, 14), 0);
  EXPECT_GT(count(14, 60, 40, 145, 50), 0);  // "EMPTY SET"
}

}  // namespace
}  // namespace morv
