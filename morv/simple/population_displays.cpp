/*
 * Counts a variable's values per class, skipping those for which ScaleClass returns 0.
 */
#include "morv/simple/population_displays.h"

namespace morv {

// Frequencies indexes an array of kSmallClasses with ScaleClass results, so both scales must
// agree.
static_assert(kScaleLowestValue == kSmallLowest && kScaleClasses == kSmallClasses,
              "the panels' value scale is the small population's");

ClassCounts Frequencies(const SmallVariable& v) {
  ClassCounts counts{};
  for (uint8_t x : v.values) {
    if (const int c = ScaleClass(x); c != 0) ++counts[c - 1];
  }
  return counts;
}

}  // namespace morv
