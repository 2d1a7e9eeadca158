// Running a real program from a test: no shell, stdin from /dev/null, stdout and stderr
// captured, killed when it takes too long.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::testing {

struct RunResult {
  int exit_code = -1;      // the program's exit code; -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, 0 if none
  bool timed_out = false;  // killed after the time limit
  bool start_failed = false;
  std::string out;          // stdout
  std::string err;          // stderr (and why it could not start)
  std::string script_path;  // where the script text was written, if one was given
};

struct RunOptions {
  std::string working_dir;  // "" = the test's current directory
  int timeout_ms = 30000;
  bool add_headless = true;    // pass --video=headless unless args choose a video
  int interrupt_after_ms = 0;  // send SIGINT (Ctrl-C) once this long after the start; 0: never
  int interrupt_signal = 2;    // the signal sent then (2 SIGINT, 15 SIGTERM ...)
};

// Runs `binary` with `args`. When `script` is given it is written to a file
// (script.txt in the working directory, or a fresh name if that exists) and passed as
// --script=FILE.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::optional<std::string>& script = std::nullopt,
                     const RunOptions& options = {});

// "exit 3", "killed by signal 11", "timed out", with the tail of stderr: for test messages,
// e.g. EXPECT_EQ(r.exit_code, 0) << Describe(r).
std::string Describe(const RunResult& result);

// Same, with the working directory given directly.
inline RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                            const std::optional<std::string>& script,
                            const std::string& working_dir) {
  RunOptions options;
  options.working_dir = working_dir;
  return RunProgram(binary, args, script, options);
}

}  // namespace host::testing
