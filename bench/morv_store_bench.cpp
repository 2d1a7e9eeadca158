// Element access in huge arrays against a plain float array: the sampling loops call
// HugeGet/HugePut once per element, so they must cost no more than an array access.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "morv/store/huge_array.h"

namespace {

// The arrays, the index list and the item counts share this length, so the plain and huge variants
// of an access pattern do equal work per iteration and their rates compare directly.
constexpr int32_t kCount = 49000;  // the largest population variable

// Keeps a heap and its one array together. The destructor body releases the array before the heap
// member is destroyed, so the release still has a live heap to work on.
struct HugeValues {
  HugeValues() {
    heap.Allocate(array, kCount);
    // Multiples of a quarter in this range are exact in a float (the last is 48999 * 0.25 =
    // 12249.75), so these elements equal those of PlainValues.
    for (int32_t i = 0; i < kCount; ++i) morv::HugePut(array->data, i, i * 0.25L);
  }
  ~HugeValues() { heap.Release(array); }
  morv::HugeHeap heap;
  morv::HugeRealArray array = nullptr;
};

std::vector<float> PlainValues() {
  std::vector<float> values(kCount);
  for (int32_t i = 0; i < kCount; ++i) values[i] = static_cast<float>(i * 0.25L);
  return values;
}

// Random positions, as a sample draws them.
std::vector<int32_t> RandomIndices() {
  // The fixed seed gives both random-read benchmarks the same positions. The remainder keeps them
  // in 0..48999, and a position may occur more than once.
  std::mt19937 random(7);
  std::vector<int32_t> indices(kCount);
  for (int32_t& i : indices) i = static_cast<int32_t>(random() % kCount);
  return indices;
}

void BM_PlainSequentialRead(benchmark::State& state) {
  const std::vector<float> values = PlainValues();
  const float* data = values.data();
  for (auto _ : state) {
    long double sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += data[i];
    // Makes the sum count as used; otherwise the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainSequentialRead);

void BM_HugeGetSequential(benchmark::State& state) {
  HugeValues values;
  // Fetched once before timing, so the loop measures HugeGet and not the step through the array's
  // header.
  const float* data = values.array->data;
  for (auto _ : state) {
    long double sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += morv::HugeGet(data, i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HugeGetSequential);

void BM_PlainRandomRead(benchmark::State& state) {
  const std::vector<float> values = PlainValues();
  const std::vector<int32_t> indices = RandomIndices();
  const float* data = values.data();
  for (auto _ : state) {
    long double sum = 0;
    // Loading the index is part of the measured cost, here and in BM_HugeGetRandom alike.
    for (int32_t i : indices) sum += data[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainRandomRead);

void BM_HugeGetRandom(benchmark::State& state) {
  HugeValues values;
  const std::vector<int32_t> indices = RandomIndices();
  const float* data = values.array->data;
  for (auto _ : state) {
    long double sum = 0;
    for (int32_t i : indices) sum += morv::HugeGet(data, i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HugeGetRandom);

void BM_PlainWrite(benchmark::State& state) {
  std::vector<float> values = PlainValues();
  float* data = values.data();
  long double value = 0.5L;
  for (auto _ : state) {
    // The addition is done in long double and narrowed for each element, up to 48999 + 0.5 =
    // 48999.5.
    for (int32_t i = 0; i < kCount; ++i) data[i] = static_cast<float>(value + i);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainWrite);

void BM_HugePut(benchmark::State& state) {
  HugeValues values;
  float* data = values.array->data;
  long double value = 0.5L;
  for (auto _ : state) {
    // Passes the long double sum uncast, so the narrowing to the float element falls within the
    // call.
    for (int32_t i = 0; i < kCount; ++i) morv::HugePut(data, i, value + i);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HugePut);

}  // namespace
