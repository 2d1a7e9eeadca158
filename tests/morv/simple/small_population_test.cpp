/*
 * Checks the figures computed from a variable of twelve values and the places where the two
 * displays draw them. A value of 0 is missing, and the parameters are stored beside the values, so
 * they follow a change only when they are computed again. Values map to classes counted from 1,
 * and the display functions turn classes, values and means into pixel offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "morv/simple/population_displays.h"
#include "morv/simple/small_population.h"

namespace morv {
namespace {

SmallVariable VariableOf(std::initializer_list<uint8_t> present) {
  SmallVariable v;
  std::copy(present.begin(), present.end(), v.values.begin());
  ComputeParameters(v);
  return v;
}

TEST(BuiltInPopulation, HasV1WithItsParametersAndNothingElse) {
  const SmallPopulation population = BuiltInPopulation();
  const SmallVariable& v1 = population.Record(1);
  EXPECT_TRUE(v1.active);
  EXPECT_EQ(v1.n, 12);
  EXPECT_FLOAT_EQ(v1.mean, 48.0f);
  EXPECT_FLOAT_EQ(v1.median, 48.0f);
  // The squared distances from 48 add up to 480 and are divided by N = 12, not by 11.
  EXPECT_NEAR(v1.st_dev, std::sqrt(40.0), 1e-5);
  EXPECT_EQ(v1.minimum, 36);
  EXPECT_EQ(v1.maximum, 60);
  for (int k = 2; k <= kSmallRecords; ++k) EXPECT_EQ(population.Record(k), SmallVariable{}) << k;
  EXPECT_EQ(kCaseLabels[0], "DUNE  P.");
  for (std::string_view label : kCaseLabels) EXPECT_EQ(label.size(), 8u);
}

TEST(ComputeParameters, FollowsTheValuesPresent) {
  struct Case {
    SmallVariable variable;
    int n;
    float mean, median, st_dev;
    int minimum, maximum;
  };
  // Missing values may stand anywhere; the median of an even count is truncated.
  SmallVariable gaps;
  gaps.values[3] = 45;
  gaps.values[10] = 40;
  ComputeParameters(gaps);
  // For 40 and 45 the middle of 42.5 is stored as 42, while the mean keeps its half. The deviation
  // divides by N here too: 36, 60 and 48 give (144 + 144) / 3 = 96 under the root.
  const Case cases[] = {
      {VariableOf({40, 45}), 2, 42.5f, 42.0f, 2.5f, 40, 45},
      {gaps, 2, 42.5f, 42.0f, 2.5f, 40, 45},
      {VariableOf({36, 60, 48}), 3, 48.0f, 48.0f, std::sqrt(96.0f), 36, 60},
      {VariableOf({47, 48}), 2, 47.5f, 47.0f, 0.5f, 47, 48},
      {VariableOf({55}), 1, 55.0f, 55.0f, 0.0f, 55, 55},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.variable.active);
    EXPECT_EQ(c.variable.n, c.n);
    EXPECT_FLOAT_EQ(c.variable.mean, c.mean);
    EXPECT_FLOAT_EQ(c.variable.median, c.median);
    EXPECT_NEAR(c.variable.st_dev, c.st_dev, 1e-5);
    EXPECT_EQ(c.variable.minimum, c.minimum);
    EXPECT_EQ(c.variable.maximum, c.maximum);
  }
}

TEST(ComputeParameters, ARecordWithoutValuesBecomesInactiveAndCleared) {
  SmallVariable v = BuiltInPopulation().Record(1);
  v.values.fill(kSmallMissing);
  ComputeParameters(v);
  EXPECT_EQ(v, SmallVariable{});
}

TEST(Frequencies, CountEachValueOfV1) {
  const ClassCounts counts = Frequencies(BuiltInPopulation().Record(1));
  ClassCounts expected{};
  for (auto [value, count] :
       {std::pair{36, 1}, {40, 1}, {44, 2}, {48, 4}, {52, 2}, {56, 1}, {60, 1}}) {
    // The value 36 is class 1 and belongs at index 0. A missing value has class 0, which would
    // index before the array, so it must be left out of the counts.
    expected[ScaleClass(value) - 1] = count;
  }
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(Frequencies(VariableOf({})), ClassCounts{});
  EXPECT_EQ(ScaleClass(0), 0);
}

TEST(Histogram, StacksFourBoxesAt48WithTheMeanOnItsTick) {
  const SmallVariable v1 = BuiltInPopulation().Record(1);
  const std::vector<PlotOffset> boxes = HistogramBoxes(v1.values);
  ASSERT_EQ(boxes.size(), 12u);
  const int x48 = HistogramBox(ScaleClass(48), 1).dx;
  const int at48 = static_cast<int>(
      std::count_if(boxes.begin(), boxes.end(), [&](PlotOffset b) { return b.dx == x48; }));
  EXPECT_EQ(at48, 4);
  EXPECT_EQ(HistogramBox(ScaleClass(48), 4), (PlotOffset{99, 58}));
  // The class's tick is at 6 + 8 (c - 1), the middle of its 7-pixel box.
  EXPECT_EQ(ValueScaleX(v1.mean), 102);
  // The value 48 is class 13: its tick is at 6 + 8 x 12 = 102 and its box starts at 99.
  EXPECT_EQ(ValueScaleX(v1.mean), x48 + 3);
  // Twelve equal values reach y + 4.
  EXPECT_EQ(HistogramBox(1, 12).dy - 6, 4);
  EXPECT_TRUE(HistogramBoxes(SmallVariable{}.values).empty());
}

TEST(MeanLines, StandAtTheMeansPlaceOnBothScales) {
  EXPECT_EQ(ValueScaleX(45.5), 82);
  // This scale has three pixels per unit, starting from 10 at 36: 10 + 3 x 9.5 = 38.5, which goes
  // to the even 38.
  EXPECT_EQ(IchartMeanY(45.5), 38);
  EXPECT_EQ(IchartMeanY(48.0), IchartValueY(48));
  // Eight pixels per unit: a fraction of 1/16 is half a pixel, rounded to even.
  EXPECT_EQ(ValueScaleX(48.0625), 102);
  // 102 + 1.5 = 103.5, and here the even neighbour is the one above.
  EXPECT_EQ(ValueScaleX(48.1875), 104);
  EXPECT_EQ(IchartPoint(1, 36), (PlotOffset{31, 10}));
  EXPECT_EQ(IchartPoint(12, 60), (PlotOffset{141, 82}));
}

}  // namespace
}  // namespace morv
