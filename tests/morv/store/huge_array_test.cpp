/*
 * Checks the heap that hands out large arrays of reals against a byte budget. Allocate takes a
 * 16-byte header plus 4 bytes per element, rounded up to a multiple of 8, and answers false with a
 * null handle when it cannot serve the request. Release gives the bytes back and nulls the handle.
 * Arrays are meant to be released newest first, and the build mode decides what happens when that
 * order is broken. Each test gets a fresh heap, whose full budget SetUp confirms first.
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
  void SetUp() override { ASSERT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget); }
  HugeHeap heap;
};

TEST_F(HugeArrayTest, DefaultBudgetHoldsTwoFullPopulationVariables) {
  HugeRealArray values = nullptr, copy = nullptr;
  ASSERT_TRUE(heap.Allocate(values, 49000));
  ASSERT_TRUE(heap.Allocate(copy, 49000));
  EXPECT_EQ(values->count, 49000);
  // One array of 49,000 elements costs 16 + 4 * 49,000 = 196,016 bytes, already a multiple of 8.
  EXPECT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget - 2 * 196016);
  // Multiples of one half up to 24,499.5 fit a four-byte real exactly, so the reversed copy can be
  // compared for equality.
  for (int32_t i = 0; i < 49000; ++i) HugePut(values->data, i, i * 0.5L);
  for (int32_t i = 0; i < 49000; ++i) HugePut(copy->data, i, HugeGet(values->data, 48999 - i));
  EXPECT_EQ(HugeGet(copy->data, 0), 48999 * 0.5L);
  EXPECT_EQ(HugeGet(copy->data, 48999), 0);
  heap.Release(copy);
  heap.Release(values);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget);
}

TEST_F(HugeArrayTest, FailsSoftlyWhenTheBudgetIsShort) {
  heap.set_budget(196016);  // exactly 16 + 4 * 49,000
  HugeRealArray values = nullptr;
  ASSERT_TRUE(heap.Allocate(values, 49000));
  EXPECT_EQ(heap.LargestFreeBlock(), 0u);
  heap.Release(values);

  heap.set_budget(196015);
  // The handle holds its own address, which is no array, so Allocate has to overwrite it without
  // using what it points to.
  values = reinterpret_cast<HugeRealArray>(&values);  // a stale value to be cleared
  EXPECT_FALSE(heap.Allocate(values, 49000));
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(heap.LargestFreeBlock(), 196015u);  // nothing was taken
}

TEST_F(HugeArrayTest, SizesAreHeaderPlusDataRoundedToEight) {
  // The rounding shows at 16377 elements: 16 + 65,508 = 65,524 bytes become 65,528, which is 16 +
  // 65,512. One element needs 20 bytes and takes 24.
  const struct {
    int32_t count;
    size_t bytes;
  } cases[] = {{0, 16}, {1, 24}, {2, 24}, {3, 32}, {16376, 16 + 65504}, {16377, 16 + 65512}};
  for (const auto& c : cases) {
    HugeRealArray a = nullptr;
    ASSERT_TRUE(heap.Allocate(a, c.count)) << c.count;
    EXPECT_EQ(kDefaultHeapBudget - heap.LargestFreeBlock(), c.bytes) << c.count;
    if (c.count > 0) {
      HugePut(a->data, c.count - 1, 7);  // the last element is in the area
      EXPECT_EQ(HugeGet(a->data, c.count - 1), 7);
    }
    heap.Release(a);
  }
  HugeRealArray negative = nullptr;
  EXPECT_FALSE(heap.Allocate(negative, -1));
  EXPECT_EQ(negative, nullptr);
}

TEST_F(HugeArrayTest, ElementsAreFourByteReals) {
  HugeRealArray a = nullptr;
  ASSERT_TRUE(heap.Allocate(a, 2));
  HugePut(a->data, 0, 1.0L / 3);
  HugePut(a->data, 1, MissingValue);
  // The stored third has been rounded to a four-byte real, so it equals 1.0f / 3 and not the wider
  // 1.0L / 3.
  EXPECT_EQ(HugeGet(a->data, 0), static_cast<long double>(1.0f / 3));
  EXPECT_EQ(HugeGet(a->data, 1), static_cast<long double>(MissingValue));  // exact
  heap.Release(a);
}

TEST_F(HugeArrayTest, TwoHeapsKeepTheirOwnBudgets) {
  HugeHeap small(196016);
  HugeRealArray mine = nullptr, theirs = nullptr;
  ASSERT_TRUE(small.Allocate(mine, 49000));
  EXPECT_EQ(small.LargestFreeBlock(), 0u);
  EXPECT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget);  // the other heap gave nothing
  ASSERT_TRUE(heap.Allocate(theirs, 49000));
  EXPECT_EQ(small.LargestFreeBlock(), 0u);
  heap.Release(theirs);
  // an array still allocated goes with its heap
}

TEST_F(HugeArrayTest, FreeOfANullHandleDoesNothing) {
  HugeRealArray a = nullptr;
  heap.Release(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget);
}

#ifndef NDEBUG
void FreeOlderArrayFirst() {
  HugeHeap heap;
  HugeRealArray first = nullptr;
  HugeRealArray second = nullptr;
  heap.Allocate(first, 10);
  heap.Allocate(second, 10);
  heap.Release(first);
}

TEST_F(HugeArrayTest, FreeingAnOlderArrayFirstIsCaughtInDebugBuilds) {
  // The threadsafe style runs the test program again for the death statement, so the abort happens
  // in a child process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(FreeOlderArrayFirst(), "out of order");
}
#else
TEST_F(HugeArrayTest, FreeingAnOlderArrayFirstIsHarmlessInReleaseBuilds) {
  HugeRealArray first = nullptr, second = nullptr;
  ASSERT_TRUE(heap.Allocate(first, 10));
  ASSERT_TRUE(heap.Allocate(second, 10));
  // Releasing out of order still nulls this handle, and the newer array must keep its data. The
  // full budget is checked once both are released.
  heap.Release(first);
  EXPECT_EQ(first, nullptr);
  HugePut(second->data, 9, 1);  // the newer array is still there
  EXPECT_EQ(HugeGet(second->data, 9), 1);
  heap.Release(second);
  EXPECT_EQ(heap.LargestFreeBlock(), kDefaultHeapBudget);
}
#endif

TEST_F(HugeArrayTest, BudgetComesFromTheHeapBytesOption) {
  host::Options options;
  EXPECT_TRUE(ConfigureHeapFromOptions(heap, options));  // not given: unchanged
  EXPECT_EQ(heap.budget(), kDefaultHeapBudget);

  options.extra["heap-bytes"] = "100000";
  EXPECT_TRUE(ConfigureHeapFromOptions(heap, options));
  EXPECT_EQ(heap.budget(), 100000u);
  HugeRealArray a = nullptr;
  EXPECT_FALSE(heap.Allocate(a, 49000));

  // A value that is refused must leave the earlier budget of 100,000 in force and name the option
  // in the error text.
  for (const char* bad : {"", "12k", "-5", "abc", "99999999999999999999999"}) {
    options.extra["heap-bytes"] = bad;
    std::string error;
    EXPECT_FALSE(ConfigureHeapFromOptions(heap, options, &error)) << bad;
    EXPECT_NE(error.find("--heap-bytes"), std::string::npos) << bad;
    EXPECT_EQ(heap.budget(), 100000u) << bad;
  }
}

}  // namespace
}  // namespace morv
