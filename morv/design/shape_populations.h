// The five populations of 35 cases the sampling-distribution demonstration draws from,
// with differently shaped histograms, and the sampling and counting it does: plain
// functions, apart from the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "morv/base/random.h"
#include "morv/design/box_population.h"

namespace morv {

inline constexpr int kShapeCount = 5;
inline constexpr int kShapeCases = 35;
inline constexpr int kLowestMean = 24;
inline constexpr int kHighestMean = 72;
inline constexpr int kDemonstrationSamples = 2000;
inline constexpr int kHighestMeanLevel = 37;

struct ShapePopulation {
  std::string_view chooser_name;  // as listed in the chooser
  std::string_view label;         // under the histograms
  std::array<uint8_t, kShapeCases> values;
};
// Shape 1..5 (others give shape 1).
const ShapePopulation& Shape(int shape);

// The value's class 1..7 (24, 32, ..., 72).
int ValueClass(int value);
// The population mean as shown: the fraction dropped.
int ShapeMean(int shape);

// Draws 8 cases with replacement into `sample` (the tutorial's sample boxes) and returns
// their mean (whole: the values are multiples of 8).
int DrawSample(int shape, UniformRandom& random, SampleBoxList& sample);

// How often each sample mean 24..72 came (index = mean).
using MeanCountTable = std::array<uint16_t, kHighestMean + 1>;
// The height step of a mean's column: a step for every 5 samples, at most 37.
int MeanLevel(int count);

}  // namespace morv
