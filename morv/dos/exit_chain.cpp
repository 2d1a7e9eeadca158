/*
 * Keeps the handlers on a stack that is emptied before the process exits.
 */
#include "morv/dos/exit_chain.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace morv {
namespace {
std::vector<ExitHandler>& Chain() {
  // Built on first use, so handlers can be installed during static initialisation.
  static std::vector<ExitHandler> chain;
  return chain;
}
}  // namespace

void InstallExitHandler(ExitHandler handler) {
  Chain().push_back(std::move(handler));
}

void RunExitHandlers() {
  // Checked afresh each time, so a handler installed by a running one also runs.
  while (!Chain().empty()) {
    ExitHandler handler = std::move(Chain().back());
    Chain().pop_back();
    if (handler) handler();
  }
}

int ExitHandlerCount() {
  return static_cast<int>(Chain().size());
}

void Halt(int exit_code) {
  RunExitHandlers();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exit_code);
}

}  // namespace morv
