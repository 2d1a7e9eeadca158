// The exit-handler chain: the units install handlers as they start, and the end of the
// run (normal or not) runs them, the last installed first. The session owns the chain and
// runs it as its teardown.
#pragma once

#include <functional>
#include <vector>

namespace morv {

using ExitHandler = std::function<void()>;

class ExitChain {
 public:
  // Puts a handler in front of those already installed.
  void Install(ExitHandler handler);
  // Runs every installed handler once, the last installed first. A handler is taken off
  // the chain before it runs, so a handler that runs the chain again does not run twice.
  void Run();
  int Count() const { return static_cast<int>(handlers_.size()); }

 private:
  std::vector<ExitHandler> handlers_;
};

}  // namespace morv
