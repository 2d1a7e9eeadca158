#include "morv/sampling/concurrent_run.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "morv/sampling/coverage.h"
#include "morv/sampling/estimates.h"

namespace morv {

namespace {

// One block: samples first + 1 .. first + count of a job.
struct Block {
  size_t job = 0;
  int64_t number = 0;
  int first = 0;
  int count = 0;
  int64_t cost = 0;  // random numbers, for the order
  int done = 0;      // samples drawn (all unless stopped)
  int covered = 0;   // intervals that cover mu (with a z)
  double width_sum = 0;
};

// A block's histogram counts, beside the blocks (a block stays small to sort).
using BlockCounts = std::array<std::array<uint16_t, kHistogramCapacity>, 4>;

// What the blocks of a job read of it, the board's own (see Board).
struct JobCopy {
  uint8_t sampling_type = 0;
  int32_t sample_size = 0;
  double mu = 0;
  uint64_t seed = 0;
  double z = 0;
  ConditionRecord counted;  // the job's histogram bounds, no counts
  SampleSource source;      // into the board's arrays
};

struct JobState {
  std::vector<double> means;  // sample s at s - 1
  std::atomic<int> drawn{0};  // samples drawn so far, all blocks together
  std::atomic<bool> stop{false};
};

// What one thread keeps between blocks.
struct Worker {
  SampleScratch scratch;
  std::vector<double> means;
};

// What the threads share. The run returns as soon as every block is done; a thread that
// lost its processor while drawing a block that another then drew too (TakeBlocks) may
// still be drawing it, so the board owns everything a block reads (the values too) and
// lives until its last thread ends.
struct Board {
  std::vector<JobCopy> jobs;
  std::vector<std::vector<float>> values;              // one per array of values the jobs draw from
  std::vector<std::vector<float>> systematic_means;    // per job (type 3)
  std::vector<std::vector<double>> systematic_errors;  // per job (type 3, with a z)
  std::vector<Block> blocks;
  std::unique_ptr<BlockCounts[]> counts;  // per block, in the order of `blocks`
  std::vector<std::unique_ptr<JobState>> states;
  // Per block (in the order of `blocks`): 0 not begun, 1 being drawn, 3 being drawn twice,
  // 4 its results being put in place, 2 done.
  std::unique_ptr<std::atomic<int>[]> progress;
  std::atomic<size_t> next{0};
  std::atomic<size_t> blocks_left{0};
  std::atomic<bool> stop_all{false};
  std::mutex mutex;
  std::condition_variable changed;  // the last block is done
  std::vector<Worker> workers;      // 0 is the calling thread's
};

// How often the calling thread tells the progress and asks whether to stop.
constexpr auto kAskInterval = std::chrono::milliseconds(50);

bool Stopped(const Board& board, size_t job) {
  return board.stop_all.load(std::memory_order_relaxed) ||
         board.states[job]->stop.load(std::memory_order_relaxed);
}

// Block i ends: the first to get here with its results (another thread may be drawing it
// too) puts them in place; the others' results are dropped.
template <typename PutInPlace>
void Settle(Board& board, size_t i, PutInPlace put_in_place) {
  int now = board.progress[i].load(std::memory_order_acquire);
  do {
    if (now == 2 || now == 4) return;
  } while (!board.progress[i].compare_exchange_weak(now, 4, std::memory_order_acq_rel));
  put_in_place();
  board.progress[i].store(2, std::memory_order_release);
  if (board.blocks_left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::lock_guard<std::mutex> lock(board.mutex);
    board.changed.notify_all();
  }
}

// Draws block i into the worker's own room and settles it.
void DrawBlock(Board& board, size_t i, Worker& worker) {
  Block& block = board.blocks[i];
  const JobCopy& job = board.jobs[block.job];
  const SampleSource& source = job.source;
  ConditionRecord counted = job.counted;
  worker.means.resize(static_cast<size_t>(block.count));
  BlockRandom random(job.seed, static_cast<uint64_t>(block.number));
  int done = 0, covered = 0;
  double width_sum = 0;
  constexpr int kBetweenLooks = 64;  // samples between two looks for a stop
  if (job.z > 0) {
    for (int k = 0; k < block.count; ++k) {
      if (k % kBetweenLooks == 0 && Stopped(board, block.job)) break;
      const SampleSpread spread =
          DrawSampleSpread(job.sampling_type, job.sample_size, source, random, worker.scratch);
      worker.means[static_cast<size_t>(k)] = spread.mean;
      if (Covers(spread.mean, spread.standard_error, job.mu, job.z)) ++covered;
      width_sum += 2 * job.z * spread.standard_error;
      done = k + 1;
    }
  } else {
    for (int k = 0; k < block.count && !Stopped(board, block.job); k += kBetweenLooks) {
      const int count = std::min(kBetweenLooks, block.count - k);
      DrawSampleMeans(job.sampling_type, job.sample_size, source, random, worker.scratch,
                      worker.means.data() + k, count);
      done = k + count;
    }
  }
  for (int k = 0; k < done; ++k) {
    CountSample(counted, job.mu, worker.means[static_cast<size_t>(k)], block.first + k + 1);
  }
  Settle(board, i, [&] {
    JobState& state = *board.states[block.job];
    std::copy(worker.means.begin(), worker.means.begin() + done, state.means.begin() + block.first);
    for (int h = 0; h < 4; ++h) board.counts[i][h] = counted.histograms[h].counts;
    block.done = done;
    block.covered = covered;
    block.width_sum = width_sum;
    state.drawn.fetch_add(done, std::memory_order_relaxed);
  });
}

// Draws block i, or ends it with nothing drawn when its job was stopped before it began.
void DrawOrSkip(Board& board, size_t i, Worker& worker) {
  if (Stopped(board, board.blocks[i].job)) {
    Settle(board, i, [] {});
  } else {
    DrawBlock(board, i, worker);
  }
}

// Takes blocks until none is left, then draws again the blocks still being drawn by
// threads that have lost their processor for a while (a loaded machine): a block's
// stream is its own, so either copy gives the same samples. The calling thread also asks
// its questions between blocks (`between`).
template <typename Between>
void TakeBlocks(Board& board, Worker& worker, Between between) {
  for (;;) {
    const size_t i = board.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= board.blocks.size()) break;
    int not_begun = 0;  // the calling thread may have drawn it already (FinishBlocks)
    if (!board.progress[i].compare_exchange_strong(not_begun, 1, std::memory_order_acq_rel)) {
      continue;
    }
    DrawOrSkip(board, i, worker);
    between();
  }
  for (size_t i = 0; i < board.blocks.size(); ++i) {
    int once = 1;  // a second copy at most
    if (!board.progress[i].compare_exchange_strong(once, 3, std::memory_order_acq_rel)) continue;
    DrawOrSkip(board, i, worker);
    between();
  }
}

// The calling thread, once every block is taken: it draws each block not yet done itself
// (a copy more) rather than wait for a thread that has lost its processor, and sleeps
// only while the last results are being put in place.
template <typename Between, typename Ask>
void FinishBlocks(Board& board, Worker& worker, Between between, Ask ask) {
  size_t from = 0;  // the blocks before it are done or being put in place
  while (board.blocks_left.load(std::memory_order_acquire) > 0) {
    while (from < board.blocks.size()) {
      const int state = board.progress[from].load(std::memory_order_acquire);
      if (state != 2 && state != 4) break;
      ++from;
    }
    if (from < board.blocks.size()) {
      DrawOrSkip(board, from, worker);
      between();
      continue;
    }
    std::unique_lock<std::mutex> lock(board.mutex);
    if (board.changed.wait_for(lock, kAskInterval, [&] {
          return board.blocks_left.load(std::memory_order_acquire) == 0;
        })) {
      break;
    }
    lock.unlock();
    ask();
  }
}

// Sets the worker's room aside before its first block: its copies of the values for
// samples without replacement (the room for a block's means grows with the blocks it
// draws: the one block of systematic samples is far larger than the others).
void Prepare(const Board& board, Worker& worker) {
  for (const JobCopy& job : board.jobs) {
    if (job.sampling_type == kSrsWithout) worker.scratch.Reserve(job.source, job.sample_size);
  }
}

// The board's copies of what the jobs' blocks read.
void CopyJobs(std::span<ConditionJob> jobs, Board& board) {
  std::vector<const float*> copied_from;
  board.jobs.resize(jobs.size());
  board.systematic_means.resize(jobs.size());
  board.systematic_errors.resize(jobs.size());
  for (size_t j = 0; j < jobs.size(); ++j) {
    const ConditionJob& job = jobs[j];
    const ConditionRecord& c = *job.record;
    JobCopy& copy = board.jobs[j];
    copy.sampling_type = c.sampling_type;
    copy.sample_size = c.sample_size;
    copy.mu = job.mu;
    copy.seed = job.seed;
    copy.z = job.z;
    copy.counted.histograms = c.histograms;
    for (ConditionHistogram& h : copy.counted.histograms) h.counts = {};
    copy.counted.relative_error_width = c.relative_error_width;
    copy.source = job.source;
    const SampleSource& source = job.source;
    if (source.values != nullptr &&
        (c.sampling_type == kSrsWithout || c.sampling_type == kSrsWith)) {
      size_t k = 0;
      while (k < copied_from.size() &&
             (copied_from[k] != source.values ||
              board.values[k].size() != static_cast<size_t>(source.population_size))) {
        ++k;
      }
      if (k == copied_from.size()) {
        copied_from.push_back(source.values);
        board.values.emplace_back(source.values, source.values + source.population_size);
      }
      copy.source.values = board.values[k].data();
    } else {
      copy.source.values = nullptr;
    }
    if (c.sampling_type == kSystematic && source.systematic_means != nullptr) {
      board.systematic_means[j].assign(source.systematic_means,
                                       source.systematic_means + source.systematic_samples);
      copy.source.systematic_means = board.systematic_means[j].data();
      if (source.systematic_standard_errors != nullptr) {
        board.systematic_errors[j].assign(
            source.systematic_standard_errors,
            source.systematic_standard_errors + source.systematic_samples);
        copy.source.systematic_standard_errors = board.systematic_errors[j].data();
      }
    } else {
      copy.source.systematic_means = nullptr;
      copy.source.systematic_standard_errors = nullptr;
    }
  }
}

// The samples a job drew: its blocks in order up to the first one cut short.
int DrawnInOrder(const Board& board, size_t job, std::vector<const Block*>& in_order) {
  in_order.clear();
  for (const Block& block : board.blocks) {
    if (block.job == job) in_order.push_back(&block);
  }
  std::sort(in_order.begin(), in_order.end(),
            [](const Block* a, const Block* b) { return a->number < b->number; });
  int drawn = 0;
  size_t used = 0;
  for (const Block* block : in_order) {
    drawn += block->done;
    ++used;
    if (block->done < block->count) break;
  }
  in_order.resize(used);
  return drawn;
}

}  // namespace

int AvailableThreads() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunConditionsConcurrently(std::span<ConditionJob> jobs, const RunCallbacks& callbacks,
                               int threads, HelperThreads* helpers) {
  if (jobs.empty()) return;
  const auto shared = std::make_shared<Board>();
  Board& board = *shared;
  CopyJobs(jobs, board);
  for (size_t j = 0; j < jobs.size(); ++j) {
    ConditionJob& job = jobs[j];
    auto state = std::make_unique<JobState>();
    state->means.resize(static_cast<size_t>(std::max(job.samples, 0)));
    board.states.push_back(std::move(state));
    const ConditionRecord& c = *job.record;
    const int per_block = SamplesPerBlock(c.sampling_type, c.sample_size);
    const int64_t draws = c.sampling_type == kSystematic ? 1 : c.sample_size;
    for (int first = 0, number = 0; first < job.samples; first += per_block, ++number) {
      Block block;
      block.job = j;
      block.number = number;
      block.first = first;
      block.count = std::min(per_block, job.samples - first);
      block.cost = draws * block.count;
      board.blocks.push_back(block);
    }
  }
  // The longest blocks first, so that the last ones to start are short.
  std::stable_sort(board.blocks.begin(), board.blocks.end(),
                   [](const Block& a, const Block& b) { return a.cost > b.cost; });
  board.progress = std::make_unique<std::atomic<int>[]>(board.blocks.size());
  // Set by the block's drawing (a block stopped before it began has none).
  board.counts.reset(new BlockCounts[board.blocks.size()]);
  board.blocks_left = board.blocks.size();

  auto tell_progress = [&] {
    if (!callbacks.progress) return;
    for (size_t j = 0; j < jobs.size(); ++j) {
      callbacks.progress(jobs[j].condition, board.states[j]->drawn.load(std::memory_order_relaxed));
    }
  };
  auto ask = [&] {
    tell_progress();
    if (!callbacks.ask_to_stop) return;
    for (size_t j = 0; j < jobs.size(); ++j) {
      const int drawn = board.states[j]->drawn.load(std::memory_order_relaxed);
      if (drawn >= jobs[j].samples) continue;
      const StopAnswer answer = callbacks.ask_to_stop(jobs[j].condition, drawn);
      if (answer == StopAnswer::kStopRun) board.stop_all = true;
      if (answer == StopAnswer::kStopCondition) board.states[j]->stop = true;
    }
  };
  auto last = std::chrono::steady_clock::now();
  auto between = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kAskInterval) return;
    last = now;
    ask();
  };

  int wanted = std::min<int>(threads > 0 ? threads : AvailableThreads(),
                             static_cast<int>(board.blocks.size()));
  if (helpers != nullptr) wanted = std::min(wanted, helpers->count() + 1);
  board.workers.resize(static_cast<size_t>(std::max(wanted, 1)));
  // This thread begins drawing at once, the helpers as soon as they are woken (or
  // started: the run's own are let go when they end).
  std::unique_ptr<HelperThreads> own;
  if (helpers == nullptr && wanted > 1) {
    own = std::make_unique<HelperThreads>(wanted - 1);
    helpers = own.get();
  }
  if (wanted > 1) {
    helpers->Start([shared](size_t index) {
      if (index >= shared->workers.size()) return;
      Worker& worker = shared->workers[index];
      try {
        Prepare(*shared, worker);
        TakeBlocks(*shared, worker, [] {});
      } catch (const std::bad_alloc&) {
        // Short of memory for its room: the calling thread draws what it left (FinishBlocks).
      }
    });
  }
  Prepare(board, board.workers[0]);
  TakeBlocks(board, board.workers[0], between);
  FinishBlocks(board, board.workers[0], between, ask);

  // Each job's samples in order: the sums, the first 113 means and the histograms.
  std::vector<const Block*> in_order;
  for (size_t j = 0; j < jobs.size(); ++j) {
    ConditionJob& job = jobs[j];
    ConditionRecord& c = *job.record;
    job.drawn = DrawnInOrder(board, j, in_order);
    const std::vector<double>& means = board.states[j]->means;
    for (int s = 1; s <= job.drawn; ++s) {
      const double mean = means[s - 1];
      if (s <= kStoredMeans) c.means[s - 1] = static_cast<float>(mean);
      c.sum_means += mean;
      c.sum_squared_means += mean * mean;
    }
    job.covered = 0;
    job.width_sum = 0;
    for (const Block* block : in_order) {
      job.covered += block->covered;
      job.width_sum += block->width_sum;
      if (block->done == 0) continue;  // no counts
      const BlockCounts& counts = board.counts[static_cast<size_t>(block - board.blocks.data())];
      for (int h = 0; h < 4; ++h) {
        for (int k = 0; k < kHistogramCapacity; ++k) {
          c.histograms[h].counts[k] =
              static_cast<uint16_t>(c.histograms[h].counts[k] + counts[h][k]);
        }
      }
    }
    job.stop = StopAnswer::kGoOn;
    if (job.drawn < job.samples) {
      job.stop = board.stop_all ? StopAnswer::kStopRun : StopAnswer::kStopCondition;
    }
    board.states[j]->drawn = job.drawn;
  }
  tell_progress();
}

}  // namespace morv
