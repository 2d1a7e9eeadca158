/*
 * Starts a program with posix_spawn, feeds on its stdout and stderr through two pipes, and reports
 * how it ended. RunProgram first completes the argument list, then spawns, then reads until both
 * pipes reach end of file, and only then reaps the child. One deadline, counted from just after
 * the spawn, covers both the reading and the reaping. Describe turns the result into a line for a
 * test message.
 */
#include "host/testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

extern char** environ;

namespace host::testing {
namespace {

// Takes the first free name, script.txt, then script2.txt, script3.txt, so earlier scripts in the
// same directory are not overwritten. An empty return tells RunProgram to give up before anything
// is spawned.
std::string WriteScript(const std::string& dir, const std::string& text) {
  const std::string base = dir.empty() ? std::string(".") : dir;
  std::string path = base + "/script.txt";
  struct stat st;
  for (int n = 2; stat(path.c_str(), &st) == 0; ++n) {
    path = base + "/script" + std::to_string(n) + ".txt";
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? path : std::string();
}

bool HasVideoOption(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.rfind("--video=", 0) == 0) return true;
  }
  return false;
}

}  // namespace

RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::optional<std::string>& script, const RunOptions& options) {
  RunResult result;
  std::vector<std::string> argv_strings{binary};
  // Host options go in front of the caller's args, because a lone "--" among those would end the
  // host options and hand these to the program.
  if (options.add_headless && !HasVideoOption(args)) argv_strings.push_back("--video=headless");
  if (script) {
    result.script_path = WriteScript(options.working_dir, *script);
    if (result.script_path.empty()) {
      result.start_failed = true;
      result.err = "cannot write the script file";
      return result;
    }
    argv_strings.push_back("--script=" + result.script_path);
  }
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_strings, which must not grow or change from here until the
  // spawn.
  for (std::string& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  // With O_CLOEXEC the child keeps only the copies that dup2 makes as descriptors 1 and 2.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    result.start_failed = true;
    result.err = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    result.start_failed = true;
    result.err = std::string("pipe: ") + std::strerror(errno);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  if (!options.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());
  }
  pid_t pid = 0;
  // posix_spawn returns its error number directly, so errno is not consulted.
  const int spawn_error =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads below would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawn_error != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    result.start_failed = true;
    result.err = "cannot start " + binary + ": " + std::strerror(spawn_error);
    return result;
  }

  // Read both pipes until the child closes them or the time is up.
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(options.timeout_ms);
  // The Ctrl-C a test asked for, sent once when its time comes.
  bool interrupt_pending = options.interrupt_after_ms > 0;
  const auto interrupt_at = start + std::chrono::milliseconds(options.interrupt_after_ms);
  // Both loops below call this, so the signal is still sent to a child that has closed its output
  // early.
  auto interrupt_when_due = [&] {
    if (interrupt_pending && std::chrono::steady_clock::now() >= interrupt_at) {
      kill(pid, options.interrupt_signal);
      interrupt_pending = false;
    }
  };
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  char buffer[4096];
  while (open_pipes > 0) {
    interrupt_when_due();
    const auto now = std::chrono::steady_clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    if (left <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    auto wait_ms = left;
    if (interrupt_pending) {
      const auto until_interrupt =
          std::chrono::duration_cast<std::chrono::milliseconds>(interrupt_at - now).count();
      // Sleeps until the nearer of deadline and interrupt: with 29950 ms left and the interrupt
      // due in 150, it waits 150. The minimum of 1 avoids spinning when under a millisecond is
      // truncated to 0.
      wait_ms = std::max<decltype(left)>(1, std::min(left, until_interrupt));
    }
    const int ready = poll(fds, 2, int(wait_ms));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      // One read per round; a hang-up with data still buffered is drained over later rounds until
      // read returns 0.
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }

  // The child may have closed its output and still be running.
  int status = 0;
  for (;;) {
    // After a kill this blocks until the child is reaped; before that it only looks, so the
    // deadline and the interrupt keep working.
    const pid_t done = waitpid(pid, &status, result.timed_out ? 0 : WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    if (done == 0) {
      interrupt_when_due();
      if (std::chrono::steady_clock::now() >= deadline) {
        result.timed_out = true;
        kill(pid, SIGKILL);
      } else {
        usleep(1000);
      }
    }
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  if (result.timed_out) {
    result.err += "\n[killed after " + std::to_string(options.timeout_ms) + " ms]";
  }
  return result;
}

std::string Describe(const RunResult& result) {
  std::string text;
  if (result.start_failed) {
    text = "did not start";
  } else if (result.timed_out) {
    text = "timed out";
  } else if (result.signal != 0) {
    text = "killed by signal " + std::to_string(result.signal);
  } else {
    text = "exit " + std::to_string(result.exit_code);
  }
  constexpr size_t kTail = 2000;
  const std::string& err = result.err;
  if (!err.empty()) {
    text += "; stderr: ";
    // Keeps the end of a long stderr, where the timeout note is: of 5000 bytes, the last 2000
    // after "...".
    text += err.size() > kTail ? "..." + err.substr(err.size() - kTail) : err;
  }
  return text;
}

}  // namespace host::testing
