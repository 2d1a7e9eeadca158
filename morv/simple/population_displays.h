// What the population displays show, as numbers: the frequencies of the 25 values, and
// where the histogram's boxes and the two plots' marks stand. The drawing code adds these
// offsets to a panel's top-left corner.
#pragma once

#include <array>
#include <vector>

#include "morv/simple/small_population.h"

namespace morv {

// The parameters table and panel show a record's derived fields (n, mean, median,
// st_dev, minimum, maximum) when it is active, else a row of "*".

// Value v (36..60) is class v - 35 (1..25); a missing or out-of-range value has none (0).
int ValueClass(int value);

// The cases per class; index 0 = class 1 (value 36). Missing values are not counted.
using ClassCounts = std::array<int, kSmallClasses>;
ClassCounts Frequencies(const SmallVariable& variable);

struct PlotOffset {
  int dx = 0;
  int dy = 0;
  bool operator==(const PlotOffset&) const = default;
};

// The value scale of the histograms, 8 pixels per unit: the x offset of a value
// (class ticks at 6 + 8 (c - 1)), the fraction placed to the nearest pixel, halves to
// even. The population mean's line (kind 1) and mu's line of the live histogram.
int ValueScaleX(double value);

// The x offset of class c's box or bar (7 pixels wide), in the histograms of the
// population (kind 1) and of the sample means (the live histogram and kinds 3 and 4).
int ClassBarX(int value_class);

// Kind 1: box j (1..count) of class c has its lower-left corner here and its upper-right
// corner 6 pixels right and up; the boxes of a class stack upwards.
PlotOffset HistogramBox(int value_class, int j);
// Every box of the histogram, class by class, bottom to top.
std::vector<PlotOffset> HistogramBoxes(const SmallVariable& variable);

// Kind 2, 3 pixels per unit, values growing downwards: the y offset of a value, the
// mean line's y offset, and case r's point (its centre).
int IchartValueY(int value);
int IchartMeanY(double mean);
PlotOffset IchartPoint(int case_number, int value);

}  // namespace morv
