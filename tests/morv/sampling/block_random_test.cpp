#include "morv/sampling/block_random.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "morv/sampling/helper_threads.h"

namespace morv {
namespace {

// BelowEach gives the numbers Below gives one by one, whatever the bounds: where
// Lemire's method rejects numbers (bounds near 2^32 reject up to half of them), at the
// ends of the stream's buffer, and for runs that do not fill a group of eight.
struct EachCase {
  const char* name;
  uint32_t first;
  uint32_t step;
  int32_t count;
  int runs;  // one after another from the same stream
};

void PrintTo(const EachCase& c, std::ostream* out) {
  *out << c.name;
}

class BelowEach : public ::testing::TestWithParam<EachCase> {};

TEST_P(BelowEach, GivesTheNumbersOfBelowOneByOne) {
  const EachCase& c = GetParam();
  BlockRandom eight_at_a_time(123, 4), one_by_one(123, 4);
  std::vector<uint32_t> places(static_cast<size_t>(c.count));
  for (int run = 0; run < c.runs; ++run) {
    eight_at_a_time.BelowEach(places.data(), c.count, c.first, c.step);
    for (int32_t i = 0; i < c.count; ++i) {
      const uint32_t bound = c.first - static_cast<uint32_t>(i) * c.step;
      ASSERT_EQ(places[static_cast<size_t>(i)], one_by_one.Below(bound))
          << "run " << run << ", number " << i;
      ASSERT_LT(places[static_cast<size_t>(i)], bound);
    }
  }
  // Both took the same numbers of the stream.
  EXPECT_EQ(eight_at_a_time.Next(), one_by_one.Next());
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, BelowEach,
    ::testing::Values(EachCase{"WithoutReplacementFromFortyNineThousand", 49000, 1, 1000, 40},
                      EachCase{"WithReplacementFromFortyNineThousand", 49000, 0, 100, 300},
                      EachCase{"AllCasesDownToOne", 300, 1, 300, 20},
                      EachCase{"BoundsThatRejectOften", 0xC0000001u, 0, 517, 30},
                      EachCase{"BoundsThatRejectHalfFalling", 0x80000001u, 1, 333, 30},
                      EachCase{"FewerThanEight", 1000, 1, 5, 100},
                      EachCase{"BoundOne", 1, 0, 64, 10}),
    [](const ::testing::TestParamInfo<EachCase>& info) { return std::string(info.param.name); });

TEST(HelperThreads, RunEveryIndexOfEachRunOnce) {
  HelperThreads helpers(5);
  EXPECT_EQ(helpers.count(), 5);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto seen = std::make_shared<std::array<std::atomic<int>, 7>>();
    auto ended = std::make_shared<std::atomic<int>>(0);
    helpers.Start([seen, ended](size_t index) {
      ++(*seen)[index];
      ++*ended;
    });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ended->load() < 5 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ended->load(), 5);
    EXPECT_EQ((*seen)[0].load(), 0);  // the caller's own share
    for (size_t index = 1; index <= 5; ++index) EXPECT_EQ((*seen)[index].load(), 1) << index;
    EXPECT_EQ((*seen)[6].load(), 0);
  }
}

TEST(HelperThreads, NoneAskedForRunNothing) {
  HelperThreads none(0);
  EXPECT_EQ(none.count(), 0);
  bool ran = false;
  none.Start([&ran](size_t) { ran = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace morv
