/*
 * Runs sampling jobs at the same time, normally one thread per job, while the calling thread
 * passes progress and stop answers between the caller's callbacks and the workers. Workers publish
 * their drawn counts on a shared board and poll its stop flags. The calling thread wakes every 50
 * ms, or when the last job ends, to read the counts and set the flags. Results go into the jobs
 * themselves and can be read without a lock once the threads are joined.
 */
#include "morv/exper/concurrent_run.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morv {

namespace {

// What the calling thread and the workers share.
struct Board {
  // Indexed by the job's position in the span, not by its condition number.
  std::array<std::atomic<int>, kConditionCount> drawn{};
  std::array<std::atomic<bool>, kConditionCount> stop_condition{};
  std::atomic<bool> stop_all{false};
  std::mutex mutex;
  std::condition_variable changed;
  // Jobs not yet ended; guarded by the mutex, unlike the atomics above.
  int running = 0;
};

void RunJob(ConditionJob& job, Board& board, size_t index) {
  RunCallbacks own;
  const uint64_t seed = job.seed;
  own.seed = [seed](int) { return seed; };
  own.progress = [&board, index](int, int drawn) {
    board.drawn[index].store(drawn, std::memory_order_relaxed);
  };
  own.ask_to_stop = [&board, index](int, int) {
    if (board.stop_all.load(std::memory_order_relaxed)) return StopAnswer::kStopRun;
    if (board.stop_condition[index].load(std::memory_order_relaxed)) {
      return StopAnswer::kStopCondition;
    }
    return StopAnswer::kGoOn;
  };
  UniformRandom random;
  // A long run of large samples is shared out among threads of its own as well.
  const ConditionRecord& c = *job.record;
  // The product is taken in 64 bits: 400 x 9999 = 3,999,600 stays on one thread, 401 x 9999 =
  // 4,009,599 is shared out.
  const bool long_run = c.sampling_type != kSystematic && c.sample_size >= 32 &&
                        int64_t{c.sample_size} * job.samples >= 4'000'000;
  job.drawn = long_run ? DrawSamplesInParts(*job.record, job.mu, job.condition, job.samples,
                                            job.source, random, own, job.stop, 3)
                       : DrawSamples(*job.record, job.mu, job.condition, job.samples, job.source,
                                     random, own, job.stop);
  std::lock_guard<std::mutex> lock(board.mutex);
  --board.running;
  board.changed.notify_all();
}

}  // namespace

void RunConditionsConcurrently(std::span<ConditionJob> jobs, const RunCallbacks& callbacks) {
  if (jobs.empty()) return;
  Board board;
  // Set to the full count before the first thread starts, so that a job ending early cannot bring
  // it to 0 while others are still to be started.
  board.running = static_cast<int>(jobs.size());
  std::vector<std::thread> threads;
  std::vector<size_t> inline_jobs;
  for (size_t i = 0; i < jobs.size() && i < kConditionCount; ++i) {
    try {
      threads.emplace_back(RunJob, std::ref(jobs[i]), std::ref(board), i);
    } catch (const std::system_error&) {
      inline_jobs.push_back(i);
    }
  }
  for (size_t i : inline_jobs) RunJob(jobs[i], board, i);

  auto tell_progress = [&] {
    if (!callbacks.progress) return;
    for (size_t i = 0; i < jobs.size(); ++i) {
      callbacks.progress(jobs[i].condition, board.drawn[i].load(std::memory_order_relaxed));
    }
  };
  for (;;) {
    bool all_ended;
    {
      std::unique_lock<std::mutex> lock(board.mutex);
      all_ended = board.changed.wait_for(lock, std::chrono::milliseconds(50),
                                         [&] { return board.running == 0; });
    }
    if (all_ended) break;
    tell_progress();
    if (!callbacks.ask_to_stop) continue;
    for (size_t i = 0; i < jobs.size(); ++i) {
      const int drawn = board.drawn[i].load(std::memory_order_relaxed);
      if (drawn >= jobs[i].samples) continue;
      const StopAnswer answer = callbacks.ask_to_stop(jobs[i].condition, drawn);
      if (answer == StopAnswer::kStopRun) board.stop_all = true;
      if (answer == StopAnswer::kStopCondition) board.stop_condition[i] = true;
    }
  }
  for (std::thread& thread : threads) thread.join();
  // Reports the final counts, since jobs may have ended after the last report in the loop.
  tell_progress();
}

}  // namespace morv
