// The terminal back end on a real pseudo-terminal: the lesson's text appears, keys are
// read raw, and the terminal's settings come back however the run ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

using Clock = std::chrono::steady_clock;

// pixrun --video=terminal on the slave side of a pseudo-terminal.
class TerminalRun {
 public:
  TerminalRun(const std::string& dir, const std::string& lesson, int columns = 90, int rows = 30) {
    struct winsize size {};
    size.ws_row = uint16_t(rows);
    size.ws_col = uint16_t(columns);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::execl(kPixrun, "pixrun", "--video=terminal", lesson.c_str(), nullptr);
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Reads the terminal's output until it holds `text` (true) or 10 seconds pass.
  bool WaitFor(const std::string& text) {
    Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() > end || !ReadSome(100)) return false;
    }
    return true;
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  void Signal(int signal_number) { ::kill(pid_, signal_number); }
  // Gives the terminal a new size; the program hears of it by SIGWINCH.
  void Resize(int columns, int rows) {
    struct winsize size {};
    size.ws_row = uint16_t(rows);
    size.ws_col = uint16_t(columns);
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // Forgets what was read so far, so WaitFor looks only at what comes next.
  void ClearOutput() { output_.clear(); }

  // Waits for the program to end (at most 10 seconds); its wait status.
  std::optional<int> WaitForExit() {
    Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (ReadSome(50)) {
        }
        return status;
      }
      ReadSome(20);
    }
    return std::nullopt;
  }

  // The line discipline's settings, as the program's side of the terminal has them.
  struct termios Settings() const {
    struct termios settings {};
    ::tcgetattr(master_, &settings);
    return settings;
  }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome(int timeout_ms) {
    struct pollfd fd {
      master_, POLLIN, 0
    };
    if (::poll(&fd, 1, timeout_ms) <= 0) return true;  // nothing yet: keep waiting
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;  // the program's side is closed
    output_.append(buffer, size_t(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string output_;
};

class TerminalRestore : public PixrunScenario {
 protected:
  void SetUp() override {
    WriteLesson("ERR", {"T:shown first", "Q:bad", "T:after the key", "Q:again"});
  }
};

bool Cooked(const struct termios& t) {
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

TEST_F(TerminalRestore, KeysAreRawWhileItRunsAndCtrlCEndsWithTheTerminalRestored) {
  TerminalRun run(Dir(), "ERR");
  if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(run.WaitFor("go on.")) << run.output();
  EXPECT_NE(run.output().find("shown first"), std::string::npos);
  EXPECT_FALSE(Cooked(run.Settings()));
  run.Type("x");  // one key, no Enter: answers the prompt
  // Only changed cells are drawn, so the words arrive one by one.
  ASSERT_TRUE(run.WaitFor("Q:again")) << run.output();
  EXPECT_NE(run.output().find("after"), std::string::npos);
  run.Type("\x03");  // Ctrl-C at the second prompt ends the run
  std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status) << "still running:\n" << run.output();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(Cooked(run.Settings()));
  EXPECT_NE(run.output().rfind("\x1b[?25h"), std::string::npos);  // the cursor is back
}

TEST_F(TerminalRestore, AStartUpFailurePrintsItsLineAndRestoresTheTerminal) {
  TerminalRun run(Dir(), "NOPE");
  if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
  std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_NE(run.output().find("Not found\r\n"), std::string::npos) << run.output();
  EXPECT_EQ(run.output().find("\x1b[2J"), std::string::npos);  // the screen was never taken
  EXPECT_TRUE(Cooked(run.Settings()));
}

TEST_F(TerminalRestore, ASignalEndsTheRunWithTheTerminalRestored) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal_number);
    TerminalRun run(Dir(), "ERR");
    if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(run.WaitFor("go on.")) << run.output();
    run.Signal(signal_number);
    std::optional<int> status = run.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), signal_number);
    EXPECT_TRUE(Cooked(run.Settings()));
  }
}

TEST_F(TerminalRestore, ATerminalTooSmallSaysSoAndTheLessonAppearsWhenItGrows) {
  // given a terminal of 36 x 12 for the lesson's 40 x 25 screen
  TerminalRun run(Dir(), "ERR", 36, 12);
  if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(run.WaitFor("go on.")) << run.output();
  EXPECT_NE(run.output().find("shown first"), std::string::npos);
  EXPECT_NE(run.output().find("\x1b[12;1H\x1b[0;7mToo small: needs 40x25"), std::string::npos)
      << run.output();
  // when it grows while the lesson waits for a key, the whole screen comes again
  run.ClearOutput();
  run.Resize(80, 25);
  ASSERT_TRUE(run.WaitFor("go on.")) << run.output();
  EXPECT_NE(run.output().find("\x1b[2J"), std::string::npos);
  EXPECT_NE(run.output().find("shown first"), std::string::npos);
  EXPECT_EQ(run.output().find("Too small"), std::string::npos);
  run.Type("\x03");
  ASSERT_TRUE(run.WaitForExit());
}

// The shipped lessons in the terminal: the second one (RANDOM) as far as its first
// question, its record file written.
class ShippedLessonInTerminal : public PixrunScenario {};

TEST_F(ShippedLessonInTerminal, TheLessonOnRandomSamplesGreetsAndRecords) {
  TerminalRun run(Dir(), std::string(SHIPPED_LESSONS_DIR) + "/RANDOM");
  if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(run.WaitFor("RANDOM")) << run.output();
  run.Type("Ann\r");
  ASSERT_TRUE(run.WaitFor("Hello")) << run.output();
  run.Type(" ");
  ASSERT_TRUE(run.WaitFor("convenience")) << run.output();
  run.Type("\x03");
  std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status) << "still running:\n" << run.output();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(TextOf("random.rec"), "student: Ann\r\n");
}

}  // namespace
}  // namespace scenario
