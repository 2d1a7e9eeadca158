// The exit-handler chain: the units install handlers as they start, and every end of
// the program (normal or not) runs them, the last installed first, before exiting.
#pragma once

#include <functional>
#include <utility>

namespace morv {

using ExitHandler = std::function<void()>;

// Puts a handler in front of those already installed.
void InstallExitHandler(ExitHandler handler);
// Runs every installed handler once, the last installed first. A handler is taken off
// the chain before it runs, so a handler that ends the program does not run twice.
void RunExitHandlers();
int ExitHandlerCount();
// Runs the exit handlers, flushes the console and ends the process with the code.
[[noreturn]] void Halt(int exit_code);

}  // namespace morv
