// The sampling-distribution demonstration's populations: the five shapes and their means,
// samples with replacement and the column levels (the screens: tests/scenario).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "morv/design/shape_populations.h"

namespace morv {
namespace {

TEST(ShapePopulations, MeansAsShownAndValuesInTheSevenClasses) {
  const int means[] = {48, 48, 40, 55, 48};
  for (int shape = 1; shape <= kShapeCount; ++shape) {
    EXPECT_EQ(ShapeMean(shape), means[shape - 1]) << "shape " << shape;
    for (uint8_t value : Shape(shape).values) {
      EXPECT_GE(ValueClass(value), 1);
      EXPECT_LE(ValueClass(value), 7);
      // Because each value is a multiple of 8, the sum of eight of them divides by 8 without a
      // remainder, so the whole-number mean of a sample loses nothing.
      EXPECT_EQ(value % 8, 0);
    }
  }
  EXPECT_EQ(Shape(2).label, "Unimodal Symmetrical");
  EXPECT_EQ(Shape(4).chooser_name, "Uni. - Skewed");
}

TEST(DrawSample, EightCasesWithReplacementAndTheirWholeMean) {
  SampleBoxList sample{};
  UniformRandom random(3);
  bool repeated = false;
  for (int i = 0; i < 500; ++i) {
    const int mean = DrawSample(1, random, sample);
    std::set<int> cases;
    int sum = 0;
    for (int k = 1; k <= kSampleSize; ++k) {
      ASSERT_GE(sample[k], 1);
      ASSERT_LE(sample[k], kShapeCases);
      cases.insert(sample[k]);
      // Case numbers and positions in the sample both run from 1, while the values start at index
      // 0: case 1 is values[0].
      sum += Shape(1).values[sample[k] - 1];
    }
    // The set drops duplicates, so fewer than 8 entries mean that some case came twice.
    repeated = repeated || cases.size() < 8;
    EXPECT_EQ(mean, sum / 8);
    EXPECT_TRUE(mean >= kLowestMean && mean <= kHighestMean);
  }
  EXPECT_TRUE(repeated) << "a case may come twice in one sample";
}

TEST(MeanLevel, AStepForEveryFiveSamplesUpTo37) {
  EXPECT_EQ(MeanLevel(4), 0);
  EXPECT_EQ(MeanLevel(5), 1);
  EXPECT_EQ(MeanLevel(184), 36);
  // 185 / 5 = 37 reaches the top level; 2002 / 5 would give 400 and is held at 37.
  EXPECT_EQ(MeanLevel(185), 37);
  EXPECT_EQ(MeanLevel(2002), 37);
}

}  // namespace
}  // namespace morv
