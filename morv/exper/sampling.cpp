#include "morv/exper/sampling.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "morv/exper/estimates.h"

namespace morv {

ExperimentState& SharedExperiment() {
  static ExperimentState state;
  return state;
}

void ResetExperimentDesigns(ExperimentState& state) {
  state.number_of_samples = 2000;
  state.samples_selected = false;
  for (ConditionRecord& c : state.conditions) {
    c.active = 0;
    c.variable = 0;
    c.sample_size = 0;
    c.sampling_type = 0;
    c.missing_case = 0;
  }
}

namespace {

// The mean of one sample whose case numbers come from draw(bound), a whole number
// 0..bound-1: straight from the generator, or from a buffer the generator filled ahead.
template <typename Draw>
double MeanOfSample(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                    Draw draw, int32_t* touched) {
  const int32_t N = source.population_size;
  const int32_t n = sample_size;
  switch (sampling_type) {
    case kSrsWithout: {
      // Each drawn value changes places with the last one still in play, so the next
      // draw picks among the values not yet taken (the places from `remaining` on are
      // never read again within the sample). Undoing the exchanges in reverse order puts
      // every value back in data-file order, touching only 2n places.
      float* values = source.values;
      double sum = 0;
      int32_t remaining = N;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t j = static_cast<int32_t>(draw(static_cast<uint32_t>(remaining)));
        --remaining;
        sum += values[j];
        std::swap(values[j], values[remaining]);
        touched[i] = j;
      }
      for (int32_t i = n - 1; i >= 0; --i) std::swap(values[touched[i]], values[N - 1 - i]);
      return sum / n;
    }
    case kSrsWith: {
      const float* values = source.values;
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) sum += values[draw(static_cast<uint32_t>(N))];
      return sum / n;
    }
    case kSystematic:
      return source.systematic_means[draw(static_cast<uint32_t>(source.systematic_samples))];
    default:
      return 0;
  }
}

// The numbers of draws one sample takes, in the order MeanOfSample asks for them.
int32_t DrawsPerSample(uint8_t sampling_type, int32_t sample_size) {
  if (sampling_type == kSrsWithout || sampling_type == kSrsWith) return sample_size;
  return sampling_type == kSystematic ? 1 : 0;
}

// Fills `out` with the draws of `count` samples, exactly as MeanOfSample would take
// them from the generator.
void DrawAhead(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
               UniformRandom& shared, int count, uint32_t* out) {
  UniformRandom random = shared;  // in registers, as in DrawSampleMean
  const uint32_t N = static_cast<uint32_t>(source.population_size);
  for (int s = 0; s < count; ++s) {
    switch (sampling_type) {
      case kSrsWithout:
        for (int32_t i = 0; i < sample_size; ++i)
          *out++ = random.Below(N - static_cast<uint32_t>(i));
        break;
      case kSrsWith:
        for (int32_t i = 0; i < sample_size; ++i) *out++ = random.Below(N);
        break;
      case kSystematic:
        *out++ = random.Below(static_cast<uint32_t>(source.systematic_samples));
        break;
      default:
        break;
    }
  }
  shared = random;
}

// Stores and counts sample mean number s and tells the callbacks; true when the run is
// to end here (`stop` says how).
bool RecordSample(ConditionRecord& c, double mu, int condition_number, int s, double mean,
                  const RunCallbacks& callbacks, StopAnswer& stop) {
  if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(mean);
  c.sum_means += mean;
  c.sum_squared_means += mean * mean;
  CountSample(c, mu, mean, s);
  if (callbacks.progress) callbacks.progress(condition_number, s);
  if (callbacks.ask_to_stop) {
    stop = callbacks.ask_to_stop(condition_number, s);
    if (stop != StopAnswer::kGoOn) return true;
  }
  return false;
}

}  // namespace

double DrawSampleMean(uint8_t sampling_type, int32_t sample_size, const SampleSource& source,
                      UniformRandom& shared, int32_t* touched) {
  // The generator works in a local copy: the compiler then keeps its state in registers
  // instead of storing it after every draw.
  UniformRandom random = shared;
  const double mean = MeanOfSample(
      sampling_type, sample_size, source, [&](uint32_t bound) { return random.Below(bound); },
      touched);
  shared = random;
  return mean;
}

int DrawSamples(ConditionRecord& c, double mu, int condition_number, int samples,
                const SampleSource& source, UniformRandom& random, const RunCallbacks& callbacks,
                StopAnswer& stop) {
  random.Seed(callbacks.seed ? callbacks.seed(condition_number) : ClockSeed());
  stop = StopAnswer::kGoOn;
  std::vector<int32_t> touched(c.sampling_type == kSrsWithout ? c.sample_size : 0);
  int drawn = 0;
  for (int s = 1; s <= samples; ++s) {
    const double mean =
        DrawSampleMean(c.sampling_type, c.sample_size, source, random, touched.data());
    drawn = s;
    if (RecordSample(c, mu, condition_number, s, mean, callbacks, stop)) break;
  }
  return drawn;
}

int DrawSamplesDrawingAhead(ConditionRecord& c, double mu, int condition_number, int samples,
                            const SampleSource& source, UniformRandom& random,
                            const RunCallbacks& callbacks, StopAnswer& stop, int summing_threads) {
  const int32_t per_sample = DrawsPerSample(c.sampling_type, c.sample_size);
  if (per_sample < 1 || samples < 1 || summing_threads < 1) {
    return DrawSamples(c, mu, condition_number, samples, source, random, callbacks, stop);
  }
  random.Seed(callbacks.seed ? callbacks.seed(condition_number) : ClockSeed());
  stop = StopAnswer::kGoOn;

  // A ring of blocks, each the draws and then the means of `block_samples` samples. The
  // drawing thread fills the blocks in order; the summing threads take any block that is
  // drawn (each sample starts from the values in data-file order, so samples do not
  // depend on each other); this thread counts the means block by block, in order.
  enum class BlockState { kFree, kDrawn, kSumming, kSummed };
  constexpr int kRing = 6;
  const int block_samples = std::max(1, (1 << 19) / per_sample);
  const int block_count = (samples + block_samples - 1) / block_samples;
  struct Block {
    int number = -1;  // which block of the run it holds
    BlockState state = BlockState::kFree;
    std::vector<uint32_t> draws;
    std::vector<double> means;
  };
  struct Ring {
    std::array<Block, kRing> blocks;
    bool quit = false;
    std::mutex mutex;
    std::condition_variable changed;
  } ring;
  for (Block& block : ring.blocks) {
    block.draws.resize(static_cast<size_t>(block_samples) * per_sample);
    block.means.resize(static_cast<size_t>(block_samples));
  }
  auto samples_in = [&](int b) { return std::min(block_samples, samples - b * block_samples); };

  auto draw = [&] {
    UniformRandom own = random;
    for (int b = 0; b < block_count; ++b) {
      Block& block = ring.blocks[b % kRing];
      {
        std::unique_lock<std::mutex> lock(ring.mutex);
        ring.changed.wait(lock, [&] { return ring.quit || block.state == BlockState::kFree; });
        if (ring.quit) return;
      }
      DrawAhead(c.sampling_type, c.sample_size, source, own, samples_in(b), block.draws.data());
      std::lock_guard<std::mutex> lock(ring.mutex);
      block.number = b;
      block.state = BlockState::kDrawn;
      ring.changed.notify_all();
    }
  };
  auto sum = [&] {
    // Type 1 reorders the values during a sample: each summing thread has its own copy.
    std::vector<float> own_values;
    SampleSource own = source;
    if (c.sampling_type == kSrsWithout) {
      own_values.assign(source.values, source.values + source.population_size);
      own.values = own_values.data();
    }
    std::vector<int32_t> touched(c.sampling_type == kSrsWithout ? c.sample_size : 0);
    for (;;) {
      Block* block = nullptr;
      {
        std::unique_lock<std::mutex> lock(ring.mutex);
        ring.changed.wait(lock, [&] {
          if (ring.quit) return true;
          for (Block& candidate : ring.blocks) {
            if (candidate.state != BlockState::kDrawn) continue;
            if (block == nullptr || candidate.number < block->number) block = &candidate;
          }
          return block != nullptr;
        });
        if (ring.quit) return;
        block->state = BlockState::kSumming;
      }
      const uint32_t* next = block->draws.data();
      const int count = samples_in(block->number);
      for (int k = 0; k < count; ++k) {
        block->means[k] = MeanOfSample(
            c.sampling_type, c.sample_size, own, [&](uint32_t) { return *next++; }, touched.data());
      }
      std::lock_guard<std::mutex> lock(ring.mutex);
      block->state = BlockState::kSummed;
      const bool last = block->number == block_count - 1;
      ring.changed.notify_all();
      if (last) return;
    }
  };

  std::vector<std::thread> threads;
  try {
    threads.emplace_back(draw);
    for (int t = 0; t < summing_threads; ++t) threads.emplace_back(sum);
  } catch (const std::system_error&) {
    {
      std::lock_guard<std::mutex> lock(ring.mutex);
      ring.quit = true;
      ring.changed.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
    return DrawSamples(c, mu, condition_number, samples, source, random, callbacks, stop);
  }

  int drawn = 0;
  bool ended = false;
  for (int b = 0; b < block_count && !ended; ++b) {
    Block& block = ring.blocks[b % kRing];
    {
      std::unique_lock<std::mutex> lock(ring.mutex);
      ring.changed.wait(lock,
                        [&] { return block.number == b && block.state == BlockState::kSummed; });
    }
    const int count = samples_in(b);
    for (int k = 0; k < count && !ended; ++k) {
      drawn = b * block_samples + k + 1;
      ended = RecordSample(c, mu, condition_number, drawn, block.means[k], callbacks, stop);
    }
    std::lock_guard<std::mutex> lock(ring.mutex);
    block.state = BlockState::kFree;
    // After the last block, or a stop, the other threads have nothing more to do.
    ring.quit = ended || b == block_count - 1;
    ring.changed.notify_all();
  }
  for (std::thread& thread : threads) thread.join();
  return drawn;
}

}  // namespace morv
