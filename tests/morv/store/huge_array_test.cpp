/*
 * Exercises allocation, element access and release of large arrays of reals against a heap budget
 * that is shared by the whole process. LargestFreeBlock falls by the size of each allocation and
 * returns to the full budget once everything is freed, which is how the tests measure sizes and
 * detect leaks. Arrays are released in the reverse order of their allocation; one debug-only and
 * one release-only test cover the other order. Each test starts and ends with the default budget.
 */
#include "morv/store/huge_array.h"

#include <gtest/gtest.h>

#include <string>

#include "host/platform.h"
#include "morv/base/numbers.h"

namespace morv {
namespace {

class HugeArrayTest : public testing::Test {
 protected:
  void SetUp() override {
    SetHeapBudget(kDefaultHeapBudget);
    // Resetting the budget does not free arrays, so a leak in an earlier test shows up here
    // instead of as a wrong size later.
    ASSERT_EQ(LargestFreeBlock(), kDefaultHeapBudget) << "an earlier test left an array";
  }
  void TearDown() override { SetHeapBudget(kDefaultHeapBudget); }
};

TEST_F(HugeArrayTest, DefaultBudgetHoldsTwoFullPopulationVariables) {
  HugeRealArray values = nullptr, copy = nullptr;
  ASSERT_TRUE(HugeAlloc(values, 49000));
  ASSERT_TRUE(HugeAlloc(copy, 49000));
  EXPECT_EQ(values->count, 49000);
  EXPECT_EQ(LargestFreeBlock(), kDefaultHeapBudget - 2 * 196016);
  for (int32_t i = 0; i < 49000; ++i) HugePut(values->data, i, i * 0.5L);
  // Copying in reverse makes both arrays depend on their full index range; halves up to 24499.5
  // are exact in a four-byte real.
  for (int32_t i = 0; i < 49000; ++i) HugePut(copy->data, i, HugeGet(values->data, 48999 - i));
  EXPECT_EQ(HugeGet(copy->data, 0), 48999 * 0.5L);
  EXPECT_EQ(HugeGet(copy->data, 48999), 0);
  HugeFree(copy);
  HugeFree(values);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(LargestFreeBlock(), kDefaultHeapBudget);
}

TEST_F(HugeArrayTest, FailsSoftlyWhenTheBudgetIsShort) {
  SetHeapBudget(196016);  // exactly 16 + 4 * 49,000
  HugeRealArray values = nullptr;
  ASSERT_TRUE(HugeAlloc(values, 49000));
  EXPECT_EQ(LargestFreeBlock(), 0u);
  HugeFree(values);

  SetHeapBudget(196015);
  // The handle is not null before the call, so the null found afterwards must have been written by
  // the failing HugeAlloc.
  values = reinterpret_cast<HugeRealArray>(&values);  // a stale value to be cleared
  EXPECT_FALSE(HugeAlloc(values, 49000));
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 196015u);  // nothing was taken
}

TEST_F(HugeArrayTest, SizesAreHeaderPlusDataRoundedToEight) {
  // For example 3 elements need 16 + 12 = 28 bytes, which round up to 32, while 2 elements need
  // exactly 24. An empty array still takes its header.
  const struct {
    int32_t count;
    size_t bytes;
  } cases[] = {{0, 16}, {1, 24}, {2, 24}, {3, 32}, {16376, 16 + 65504}, {16377, 16 + 65512}};
  for (const auto& c : cases) {
    HugeRealArray a = nullptr;
    ASSERT_TRUE(HugeAlloc(a, c.count)) << c.count;
    EXPECT_EQ(kDefaultHeapBudget - LargestFreeBlock(), c.bytes) << c.count;
    if (c.count > 0) {
      HugePut(a->data, c.count - 1, 7);  // the last element is in the area
      EXPECT_EQ(HugeGet(a->data, c.count - 1), 7);
    }
    HugeFree(a);
  }
  HugeRealArray negative = nullptr;
  EXPECT_FALSE(HugeAlloc(negative, -1));
  EXPECT_EQ(negative, nullptr);
}

TEST_F(HugeArrayTest, ElementsAreFourByteReals) {
  HugeRealArray a = nullptr;
  ASSERT_TRUE(HugeAlloc(a, 2));
  HugePut(a->data, 0, 1.0L / 3);
  HugePut(a->data, 1, MissingValue);
  // The long double third is rounded to float when stored, so it is compared with the float
  // quotient.
  EXPECT_EQ(HugeGet(a->data, 0), static_cast<long double>(1.0f / 3));
  EXPECT_EQ(HugeGet(a->data, 1), static_cast<long double>(MissingValue));  // exact
  HugeFree(a);
}

TEST_F(HugeArrayTest, FreeOfANullHandleDoesNothing) {
  HugeRealArray a = nullptr;
  HugeFree(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(LargestFreeBlock(), kDefaultHeapBudget);
}

#ifndef NDEBUG
// The second array is the newest when the first is freed, which breaks the release order. It runs
// in the child process of the death test, so the parent's budget is untouched.
void FreeOlderArrayFirst() {
  HugeRealArray first = nullptr;
  HugeRealArray second = nullptr;
  HugeAlloc(first, 10);
  HugeAlloc(second, 10);
  HugeFree(first);
}

TEST_F(HugeArrayTest, FreeingAnOlderArrayFirstIsCaughtInDebugBuilds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(FreeOlderArrayFirst(), "out of order");
}
#else
TEST_F(HugeArrayTest, FreeingAnOlderArrayFirstIsHarmlessInReleaseBuilds) {
  HugeRealArray first = nullptr, second = nullptr;
  ASSERT_TRUE(HugeAlloc(first, 10));
  ASSERT_TRUE(HugeAlloc(second, 10));
  HugeFree(first);
  EXPECT_EQ(first, nullptr);
  HugePut(second->data, 9, 1);  // the newer array is still there
  EXPECT_EQ(HugeGet(second->data, 9), 1);
  HugeFree(second);
  EXPECT_EQ(LargestFreeBlock(), kDefaultHeapBudget);
}
#endif

TEST_F(HugeArrayTest, BudgetComesFromTheHeapBytesOption) {
  host::Options options;
  EXPECT_TRUE(ConfigureHeapFromOptions(options));  // not given: unchanged
  EXPECT_EQ(HeapBudget(), kDefaultHeapBudget);

  options.extra["heap-bytes"] = "100000";
  EXPECT_TRUE(ConfigureHeapFromOptions(options));
  EXPECT_EQ(HeapBudget(), 100000u);
  HugeRealArray a = nullptr;
  // An array of 49,000 elements needs 196,016 bytes, so the new budget of 100,000 is really in
  // force.
  EXPECT_FALSE(HugeAlloc(a, 49000));

  // Empty, suffixed, negative, non-numeric and overflowing values must each be refused without
  // touching the budget set before.
  for (const char* bad : {"", "12k", "-5", "abc", "99999999999999999999999"}) {
    options.extra["heap-bytes"] = bad;
    std::string error;
    EXPECT_FALSE(ConfigureHeapFromOptions(options, &error)) << bad;
    EXPECT_NE(error.find("--heap-bytes"), std::string::npos) << bad;
    EXPECT_EQ(HeapBudget(), 100000u) << bad;
  }
}

}  // namespace
}  // namespace morv
