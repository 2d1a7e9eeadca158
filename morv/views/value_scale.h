// The workbench's value scale in a panel: its small population holds whole values 36..60,
// one class each (class c = value - 35), drawn 8 pixels a unit across a panel in the
// histograms and 3 pixels a unit down it in the icharts (36 at the top). The offsets are
// from a panel's top-left corner (PanelOrigin).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morv {

inline constexpr int kScaleLowestValue = 36;
inline constexpr int kScaleHighestValue = 60;
inline constexpr int kScaleClasses = kScaleHighestValue - kScaleLowestValue + 1;

// Value v (36..60) is class v - 35 (1..25); a missing (0) or out-of-range value has none (0).
int ScaleClass(int value);

struct PlotOffset {
  int dx = 0;
  int dy = 0;
  bool operator==(const PlotOffset&) const = default;
};

// The x offset of a value on the histograms' scale (class ticks at 6 + 8 (c - 1)), its
// fraction placed to the nearest pixel, halves to even: the population mean's line of
// the histograms and mu's line of the sample means' histograms.
int ValueScaleX(double value);

// The x offset of class c's box or bar (7 pixels wide), in the histograms of the
// population and of the sample means.
int ClassBarX(int value_class);

// The population histogram: box j (1..count) of class c has its lower-left corner here
// and its upper-right corner 6 pixels right and up; the boxes of a class stack upwards,
// sharing their border rows.
PlotOffset HistogramBox(int value_class, int j);
// Every box of the histogram of the case values (0 = missing), class by class, bottom to
// top.
std::vector<PlotOffset> HistogramBoxes(std::span<const uint8_t> values);

// The icharts: the y offset of a value, the mean line's y offset, and case r's point
// (its centre).
int IchartValueY(int value);
int IchartMeanY(double mean);
PlotOffset IchartPoint(int case_number, int value);

}  // namespace morv
