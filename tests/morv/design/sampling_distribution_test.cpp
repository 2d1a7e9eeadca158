// The sampling-distribution demonstration: the five shape populations and their means,
// samples with replacement, the column levels, and the real program's screens (the
// arrow at the population mean, the columns of 2,002 seeded sample means, the way back).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "host/png.h"
#include "morv/design/shape_populations.h"
#include "tests/morv/app/run_morv.h"

namespace morv {
namespace {

TEST(ShapePopulations, MeansAsShownAndValuesInTheSevenClasses) {
  const int means[] = {48, 48, 40, 55, 48};
  for (int shape = 1; shape <= kShapeCount; ++shape) {
    EXPECT_EQ(ShapeMean(shape), means[shape - 1]) << "shape " << shape;
    for (uint8_t value : Shape(shape).values) {
      EXPECT_GE(ValueClass(value), 1);
      EXPECT_LE(ValueClass(value), 7);
      EXPECT_EQ(value % 8, 0);
    }
  }
  EXPECT_EQ(Shape(2).label, "Unimodal Symmetrical");
  EXPECT_EQ(Shape(4).chooser_name, "Uni. - Skewed");
}

TEST(DrawSample, EightCasesWithReplacementAndTheirWholeMean) {
  UniformRandom random(3);
  bool repeated = false;
  for (int i = 0; i < 500; ++i) {
    const int mean = DrawSample(1, random);
    std::set<int> cases;
    int sum = 0;
    for (int k = 1; k <= kSampleSize; ++k) {
      ASSERT_GE(SampleBoxes[k], 1);
      ASSERT_LE(SampleBoxes[k], kShapeCases);
      cases.insert(SampleBoxes[k]);
      sum += Shape(1).values[SampleBoxes[k] - 1];
    }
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
  EXPECT_EQ(MeanLevel(185), 37);
  EXPECT_EQ(MeanLevel(2002), 37);
}

// Coordinates of the demonstration are relative to area 5 inset by 5: (9, 9).
constexpr int kInset = 9;

class SamplingDistributionScenario : public app_test::MorvScenario {
 protected:
  std::string Shot(const std::string& name) const { return root_ + name + ".png"; }
  host::PngImage ReadShot(const std::string& name) {
    std::optional<host::PngImage> image = host::ReadPng(Shot(name));
    EXPECT_TRUE(image) << name << " was not taken";
    return image.value_or(host::PngImage{});
  }
};

TEST_F(SamplingDistributionScenario, ShapeThreeTheArrowAt40AndTheColumnsOfTheSeededMeans) {
  const uint64_t seed = 21;
  app_test::MorvRun run =
      Run({"--seed=" + std::to_string(seed)},
          {"key 1", "key 6", "shot " + Shot("intro"), "key 3", "key Enter", "key Enter",
           "shot " + Shot("done"), "key Enter", "key Esc", "shot " + Shot("menu")});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The introduction: five base bars in colour 11 from (5 + 125 i, 139).
  const host::PngImage intro = ReadShot("intro");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(intro.At(kInset + 5 + 125 * i + 50, kInset + 141), 11);
  EXPECT_EQ(intro.At(187 + 10, 240 + 11 + 2), 12) << "the chooser starts on shape 1";
  EXPECT_EQ(intro.At(187 + 10, 240 + 22 + 2), 1);

  // Replay the tutorial's generator: the box values at its entry, then 2,002 samples.
  UniformRandom random(seed);
  BoxPopulation boxes{};
  NewBoxValues(boxes, random);
  MeanCountTable counts{};
  for (int i = 0; i < 2 + kDemonstrationSamples; ++i) ++counts[DrawSample(3, random)];

  const host::PngImage done = ReadShot("done");
  const int arrow_x = kInset + 211 + 8 * (40 - kLowestMean);
  EXPECT_EQ(done.At(arrow_x, kInset + 195), 11) << "the arrow at 40";
  for (int m = kLowestMean; m <= kHighestMean; ++m) {
    const int x = kInset + 208 + 8 * (m - kLowestMean) + 3;
    if (counts[m] == 0) {
      EXPECT_EQ(done.At(x, kInset + 177), 1) << "no column at " << m;
    } else {
      const int level = MeanLevel(counts[m]);
      EXPECT_EQ(done.At(x, kInset + 175 - 4 * level), 14) << "top of the column at " << m;
      EXPECT_EQ(done.At(x, kInset + 174 - 4 * level), 1) << "nothing above it at " << m;
    }
  }

  // Esc in the chooser: back to the tutorial's menu box with item 6 highlighted.
  const host::PngImage menu = ReadShot("menu");
  EXPECT_EQ(menu.At(5, 241), 11);
  EXPECT_EQ(menu.At(24, 240 + 66), 12);
}

TEST_F(SamplingDistributionScenario, TheChooserWrapsBetweenShapes1And5) {
  app_test::MorvRun run = Run({}, {"key 1", "key 6", "key Up", "shot " + Shot("up"), "key Down",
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

}  // namespace
}  // namespace morv
