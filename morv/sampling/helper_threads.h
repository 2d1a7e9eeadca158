// Threads started ahead of a run, so that it finds them on their processors: on a loaded
// machine a thread started only when the run begins can wait milliseconds for its first
// turn, while one woken from a wait gets it sooner. A program that knows it will run an
// experiment (morvdb run) makes them first and hands them to the run.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace morv {

class HelperThreads {
 public:
  // `count` threads (fewer where the system refuses more), started in a tree of a few
  // steps so that starting them costs this thread one start.
  explicit HelperThreads(int count);
  // Lets the threads go when their tasks end; it does not wait for them.
  ~HelperThreads();
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;

  // The threads asked for (those the system refused included: their tasks are not run).
  int count() const;
  // Runs task(1), ..., task(count()) on the threads, one each, and returns at once; the
  // task must keep alive whatever it uses. One run at a time.
  void Start(std::function<void(size_t index)> task);

 private:
  struct Shared;
  // Helper `index` (1 ..): starts helpers 2 index and 2 index + 1, then runs the task of
  // each run handed out until the threads are let go.
  static void Serve(std::shared_ptr<Shared> shared, size_t index);
  static void StartHelper(const std::shared_ptr<Shared>& shared, size_t index);

  std::shared_ptr<Shared> shared_;
};

}  // namespace morv
