/*
 * Holds the five fixed populations and does the arithmetic of the demonstration without touching
 * the screen. Shape numbers and case numbers count from 1, and the lookups subtract 1.
 * DrawSample's result serves as index into a MeanCountTable, and the resulting count goes through
 * MeanLevel to become a column height.
 */
#include "morv/design/shape_populations.h"

#include <algorithm>

namespace morv {
namespace {

// Values must stay multiples of 8 from 24 to 72: ValueClass, whole sample means and the size of
// MeanCountTable depend on it.
constexpr std::array<ShapePopulation, kShapeCount> kShapes = {{
    {"Rectangular", "Rectangular", {64, 24, 56, 64, 32, 24, 72, 40, 48, 72, 32, 24,
                                    56, 64, 40, 24, 56, 40, 48, 72, 64, 24, 56, 48,
                                    32, 40, 48, 40, 48, 72, 32, 72, 56, 64, 32}},
    {"Uni. Symmetric", "Unimodal Symmetrical", {48, 24, 56, 40, 32, 40, 48, 40, 48, 72, 32, 48,
                                                56, 56, 40, 24, 72, 40, 48, 64, 32, 48, 64, 64,
                                                32, 56, 56, 40, 48, 56, 40, 48, 56, 64, 48}},
    {"Uni. + Skewed", "Unimodal + Skewed", {64, 24, 40, 24, 32, 24, 32, 40, 48, 72, 32, 24,
                                            56, 32, 40, 24, 56, 40, 48, 32, 64, 24, 40, 48,
                                            32, 40, 48, 40, 56, 32, 32, 72, 56, 24, 32}},
    {"Uni. - Skewed", "Unimodal - Skewed", {64, 24, 56, 64, 32, 64, 72, 56, 48, 72, 64, 24,
                                            56, 64, 40, 64, 56, 40, 48, 72, 64, 64, 56, 48,
                                            72, 40, 48, 40, 56, 72, 32, 72, 56, 64, 72}},
    {"Bimodal", "Bimodal", {64, 24, 56, 64, 32, 24, 72, 40, 24, 72, 32, 24, 72, 64, 40, 24, 56, 40,
                            48, 72, 64, 24, 56, 48, 32, 40, 72, 24, 48, 72, 32, 72, 56, 64, 32}},
}};

}  // namespace

const ShapePopulation& Shape(int shape) {
  if (shape < 1 || shape > kShapeCount) shape = 1;
  return kShapes[shape - 1];
}

int ValueClass(int value) {
  // 24 / 8 - 2 = 1 and 72 / 8 - 2 = 7.
  return value / 8 - 2;
}

int ShapeMean(int shape) {
  int sum = 0;
  for (uint8_t value : Shape(shape).values) sum += value;
  // Shape 3 sums to 1424, and 1424 / 35 is shown as 40.
  return sum / kShapeCases;
}

int DrawSample(int shape, UniformRandom& random, SampleBoxList& sample) {
  const ShapePopulation& population = Shape(shape);
  int sum = 0;
  for (int k = 1; k <= kSampleSize; ++k) {
    const int c = 1 + static_cast<int>(random.Below(kShapeCases));
    sample[k] = static_cast<uint8_t>(c);
    sum += population.values[c - 1];
  }
  return sum / kSampleSize;
}

int MeanLevel(int count) {
  // Counts 1 to 4 give 0, 5 gives 1, and from 185 on the result stays 37.
  return std::min(count / 5, kHighestMeanLevel);
}

}  // namespace morv
