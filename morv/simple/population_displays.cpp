#include "morv/simple/population_displays.h"

#include <cmath>

namespace morv {

int ValueClass(int value) {
  if (value < kSmallLowest || value > kSmallHighest) return 0;
  return value - kSmallLowest + 1;
}

ClassCounts Frequencies(const SmallVariable& v) {
  ClassCounts counts{};
  for (uint8_t x : v.values) {
    if (const int c = ValueClass(x); c != 0) ++counts[c - 1];
  }
  return counts;
}

int ValueScaleX(double value) {
  const double whole = std::trunc(value);
  // nearbyint rounds in the default mode: to nearest, halves to even.
  return 6 + 8 * (static_cast<int>(whole) - kSmallLowest) +
         static_cast<int>(std::nearbyint(8 * (value - whole)));
}

int ClassBarX(int value_class) {
  return 3 + 8 * (value_class - 1);
}

PlotOffset HistogramBox(int value_class, int j) {
  return {ClassBarX(value_class), 76 - 6 * (j - 1)};
}

std::vector<PlotOffset> HistogramBoxes(const SmallVariable& v) {
  std::vector<PlotOffset> boxes;
  if (!v.active) return boxes;
  const ClassCounts counts = Frequencies(v);
  for (int c = 1; c <= kSmallClasses; ++c) {
    for (int j = 1; j <= counts[c - 1]; ++j) boxes.push_back(HistogramBox(c, j));
  }
  return boxes;
}

int IchartValueY(int value) {
  return 10 + 3 * (value - kSmallLowest);
}

int IchartMeanY(double mean) {
  const double whole = std::trunc(mean);
  return 10 + 3 * static_cast<int>(std::trunc(mean - kSmallLowest)) +
         static_cast<int>(std::trunc(10 * (mean - whole))) / 3;
}

PlotOffset IchartPoint(int case_number, int value) {
  return {21 + 10 * case_number, IchartValueY(value)};
}

}  // namespace morv
