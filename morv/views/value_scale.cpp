/*
 * Turns population values and means into pixel offsets within a panel, for histograms across and
 * icharts down. ScaleClass filters and numbers the values, and HistogramBoxes counts them by class
 * before placing boxes through HistogramBox and ClassBarX. The functions keep no state.
 */
#include "morv/views/value_scale.h"

#include <array>
#include <cmath>

namespace morv {

int ScaleClass(int value) {
  if (value < kScaleLowestValue || value > kScaleHighestValue) return 0;
  return value - kScaleLowestValue + 1;
}

// For 48.1875 the whole part gives 6 + 8 * 12 = 102 and the fraction 1.5, rounded to 2, so x is
// 104. Values off the scale are not clamped.
int ValueScaleX(double value) {
  const double whole = std::trunc(value);
  // nearbyint rounds in the default mode: to nearest, halves to even.
  return 6 + 8 * (static_cast<int>(whole) - kScaleLowestValue) +
         static_cast<int>(std::nearbyint(8 * (value - whole)));
}

// Starts 3 pixels left of the class tick, which centres the 7 pixel bar on it.
int ClassBarX(int value_class) {
  return 3 + 8 * (value_class - 1);
}

PlotOffset HistogramBox(int value_class, int j) {
  return {ClassBarX(value_class), 76 - 6 * (j - 1)};
}

std::vector<PlotOffset> HistogramBoxes(std::span<const uint8_t> values) {
  std::array<int, kScaleClasses> counts{};
  for (uint8_t x : values) {
    if (const int c = ScaleClass(x); c != 0) ++counts[c - 1];
  }
  std::vector<PlotOffset> boxes;
  for (int c = 1; c <= kScaleClasses; ++c) {
    for (int j = 1; j <= counts[c - 1]; ++j) boxes.push_back(HistogramBox(c, j));
  }
  return boxes;
}

int IchartValueY(int value) {
  return 10 + 3 * (value - kScaleLowestValue);
}

// The fraction is cut to tenths, then divided by 3 as an integer: 48.5 gives 10 + 36 + 5 / 3 = 47.
int IchartMeanY(double mean) {
  const double whole = std::trunc(mean);
  return 10 + 3 * static_cast<int>(std::trunc(mean - kScaleLowestValue)) +
         static_cast<int>(std::trunc(10 * (mean - whole))) / 3;
}

PlotOffset IchartPoint(int case_number, int value) {
  return {21 + 10 * case_number, IchartValueY(value)};
}

}  // namespace morv
