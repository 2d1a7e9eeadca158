/*
 * Runs numbered tasks on detached threads that wait on one shared block; each thread holds its own
 * reference, so the block outlives the owner, whose destructor only sets a flag and wakes them.
 */
#include "morv/sampling/helper_threads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace morv {

struct HelperThreads::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<void(size_t)> task;
  int started_runs = 0;  // tasks handed out so far
  bool quit = false;
  // Read without the mutex: set before the first helper starts, unchanged after.
  int count = 0;
};

void HelperThreads::StartHelper(const std::shared_ptr<Shared>& shared, size_t index) {
  try {
    std::thread(Serve, shared, index).detach();
  } catch (const std::system_error&) {
    // the others do its share
  }
}

void HelperThreads::Serve(std::shared_ptr<Shared> shared, size_t index) {
  // With a count of 5, helper 1 starts 2 and 3, helper 2 starts 4 and 5, and helper 3 starts none.
  for (size_t child = 2 * index; child <= 2 * index + 1; ++child) {
    if (child <= static_cast<size_t>(shared->count)) StartHelper(shared, child);
  }
  int runs_done = 0;
  for (;;) {
    std::function<void(size_t)> task;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      shared->changed.wait(lock, [&] { return shared->quit || shared->started_runs > runs_done; });
      // A run handed out before quit was set is still done first.
      if (shared->started_runs == runs_done) return;  // let go
      runs_done = shared->started_runs;
      // Copied under the lock, so the task runs unlocked while Start may replace the original.
      task = shared->task;
    }
    task(index);
  }
}

HelperThreads::HelperThreads(int count) : shared_(std::make_shared<Shared>()) {
  shared_->count = count > 0 ? count : 0;
  if (shared_->count > 0) StartHelper(shared_, 1);
}

HelperThreads::~HelperThreads() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->quit = true;
  shared_->changed.notify_all();
}

int HelperThreads::count() const {
  return shared_->count;
}

void HelperThreads::Start(std::function<void(size_t index)> task) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->task = std::move(task);
  ++shared_->started_runs;
  shared_->changed.notify_all();
}

}  // namespace morv
