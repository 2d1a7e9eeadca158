// The pace of the live histogram: the samples due at a time of the sampling phase.
#include <gtest/gtest.h>

#include "morv/simple/quick_screen.h"

namespace morv {
namespace {

TEST(LivePace, SpreadsARunOverFourSecondsButNeverGoesSlowerThanTwoMillisecondsASample) {
  struct Case {
    uint64_t elapsed_ms;
    int samples;
    int due;
  };
  const Case cases[] = {
      {0, 2000, 0},       {10, 2000, 5},      {2000, 2000, 1000},
      {4000, 2000, 2000}, {9000, 2000, 2000},  // never more than asked
      {10, 9999, 24},     {4000, 9999, 9999},  // a long run still takes four seconds
      {10, 100, 5},       {200, 100, 100},     // a short one two milliseconds a sample
      {500, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiveSamplesDue(c.elapsed_ms, c.samples), c.due)
        << c.elapsed_ms << " ms of " << c.samples;
  }
}

}  // namespace
}  // namespace morv
