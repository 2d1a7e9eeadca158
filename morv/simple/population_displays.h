// What the population displays count: the frequencies of the 25 values.
#pragma once

#include <array>

#include "morv/simple/small_population.h"
#include "morv/views/value_scale.h"

namespace morv {

// The parameters table and panel show a record's derived fields (n, mean, median,
// st_dev, minimum, maximum) when it is active, else a row of "*".

// A value's class (ScaleClass) and the offsets of the plots (ValueScaleX, HistogramBox,
// HistogramBoxes, IchartPoint, ...) are the panels' own, in morv/views/value_scale.h.

// The cases per class; index 0 = class 1 (value 36). Missing values are not counted.
using ClassCounts = std::array<int, kSmallClasses>;
ClassCounts Frequencies(const SmallVariable& variable);

}  // namespace morv
