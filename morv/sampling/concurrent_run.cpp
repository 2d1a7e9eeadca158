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
  std::array<ConditionHistogram, 4> counts{};  // its samples' histogram counts
};

struct JobState {
  std::vector<double> means;  // sample s at s - 1
  std::atomic<int> drawn{0};  // samples drawn so far, all blocks together
  std::atomic<bool> stop{false};
};

// What the threads share.
struct Board {
  std::span<ConditionJob> jobs;
  std::vector<Block> blocks;
  std::vector<std::unique_ptr<JobState>> states;
  // Per block (in the order of `blocks`): 0 not begun, 1 being drawn, 2 done.
  std::unique_ptr<std::atomic<int>[]> progress;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop_all{false};
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
};

bool Stopped(const Board& board, size_t job) {
  return board.stop_all.load(std::memory_order_relaxed) ||
         board.states[job]->stop.load(std::memory_order_relaxed);
}

// What one thread keeps between blocks.
struct Worker {
  SampleScratch scratch;
  std::vector<double> means;
};

// Draws block i into the worker's own room; the first thread to finish it (another may
// have drawn it too, see TakeBlocks) puts its means and counts in place.
void DrawBlock(Board& board, size_t i, Worker& worker) {
  Block& block = board.blocks[i];
  ConditionJob& job = board.jobs[block.job];
  const ConditionRecord& c = *job.record;
  const SampleSource& source = job.source;
  // The histogram bounds of the job's record, the counts of the block's own.
  ConditionRecord counted;
  counted.histograms = c.histograms;
  for (ConditionHistogram& h : counted.histograms) h.counts = {};
  counted.relative_error_width = c.relative_error_width;
  worker.means.resize(static_cast<size_t>(block.count));
  BlockRandom random(job.seed, static_cast<uint64_t>(block.number));
  int done = 0, covered = 0;
  double width_sum = 0;
  for (int k = 0; k < block.count; ++k) {
    if (k % 64 == 0 && Stopped(board, block.job)) break;
    const int s = block.first + k + 1;
    double mean;
    if (job.z > 0) {
      const SampleSpread spread =
          DrawSampleSpread(c.sampling_type, c.sample_size, source, random, worker.scratch);
      mean = spread.mean;
      if (Covers(mean, spread.standard_error, job.mu, job.z)) ++covered;
      width_sum += 2 * job.z * spread.standard_error;
    } else {
      mean = DrawSampleMean(c.sampling_type, c.sample_size, source, random, worker.scratch);
    }
    worker.means[static_cast<size_t>(k)] = mean;
    CountSample(counted, job.mu, mean, s);
    done = k + 1;
  }
  // 1: drawn once, 3: drawn twice; whichever copy ends first makes it 2.
  int now = board.progress[i].load(std::memory_order_acquire);
  do {
    if (now == 2) return;
  } while (!board.progress[i].compare_exchange_weak(now, 2, std::memory_order_acq_rel));
  JobState& state = *board.states[block.job];
  std::copy(worker.means.begin(), worker.means.begin() + done, state.means.begin() + block.first);
  for (int h = 0; h < 4; ++h) block.counts[h] = counted.histograms[h];
  block.done = done;
  block.covered = covered;
  block.width_sum = width_sum;
  state.drawn.fetch_add(done, std::memory_order_relaxed);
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
    board.progress[i].store(1, std::memory_order_release);
    if (Stopped(board, board.blocks[i].job)) {
      int begun = 1;
      board.progress[i].compare_exchange_strong(begun, 2);
    } else {
      DrawBlock(board, i, worker);
    }
    between();
  }
  for (size_t i = 0; i < board.blocks.size(); ++i) {
    int once = 1;  // a second copy at most
    if (!board.progress[i].compare_exchange_strong(once, 3, std::memory_order_acq_rel)) continue;
    if (!Stopped(board, board.blocks[i].job)) DrawBlock(board, i, worker);
    between();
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
                               int threads) {
  if (jobs.empty()) return;
  Board board;
  board.jobs = jobs;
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
  constexpr auto kInterval = std::chrono::milliseconds(50);
  auto last = std::chrono::steady_clock::now();
  auto between = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kInterval) return;
    last = now;
    ask();
  };

  // Every thread's room is set aside here: a thread that allocates memory on a loaded
  // machine waits for the others' page faults and they for it.
  const int wanted = std::min<int>(threads > 0 ? threads : AvailableThreads(),
                                   static_cast<int>(board.blocks.size()));
  std::vector<Worker> workers(static_cast<size_t>(std::max(wanted, 1)));
  int largest_block = 0;
  for (const Block& block : board.blocks) largest_block = std::max(largest_block, block.count);
  for (Worker& worker : workers) {
    worker.means.resize(static_cast<size_t>(largest_block));
    for (const ConditionJob& job : jobs) {
      if (job.record->sampling_type == kSrsWithout) {
        worker.scratch.Reserve(job.source, job.record->sample_size);
      }
    }
  }
  std::atomic<size_t> next_worker{1};
  auto helper = [&board, &workers, &next_worker] {
    TakeBlocks(board, workers[next_worker.fetch_add(1)], [] {});
    std::lock_guard<std::mutex> lock(board.mutex);
    --board.running;
    board.changed.notify_all();
  };
  // One helper starts the others, so that this thread begins drawing at once (on a
  // loaded machine starting a thread can cost the starter its processor).
  std::thread starter;
  if (wanted > 1) {
    board.running = wanted - 1;
    try {
      starter = std::thread([&board, &helper, wanted] {
        std::vector<std::thread> others;
        for (int t = 2; t < wanted; ++t) {
          try {
            others.emplace_back(helper);
          } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(board.mutex);
            board.running -= wanted - t;  // the threads started share the blocks
            break;
          }
        }
        helper();
        for (std::thread& other : others) other.join();
      });
    } catch (const std::system_error&) {
      board.running = 0;
    }
  }
  TakeBlocks(board, workers[0], between);
  for (;;) {
    std::unique_lock<std::mutex> lock(board.mutex);
    if (board.changed.wait_for(lock, kInterval, [&] { return board.running == 0; })) break;
    lock.unlock();
    ask();
  }
  if (starter.joinable()) starter.join();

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
      for (int h = 0; h < 4; ++h) {
        for (int k = 0; k < kHistogramCapacity; ++k) {
          c.histograms[h].counts[k] =
              static_cast<uint16_t>(c.histograms[h].counts[k] + block->counts[h].counts[k]);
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
