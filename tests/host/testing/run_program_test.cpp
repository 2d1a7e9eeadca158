// RunProgram runs this test program itself as the child: an argument "child:MODE" makes
// it do MODE (before the tests start) and exit.
#include "host/testing/run_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"

namespace host::testing {
namespace {

// Reads the arguments from /proc because kIsChild needs them during static initialization, before
// main receives argv. The kernel ends each argument with a zero byte, so splitting there keeps
// spaces and even empty arguments intact; the first entry is the program itself.
std::vector<std::string> OwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

// Each mode leaves through _exit, so the test runner never starts in the child. _exit does not
// flush stdio or stream buffers, which is why the modes that print flush first. A mode with no
// branch here ends with 99.
[[noreturn]] void RunChild(const std::string& mode, const std::vector<std::string>& args) {
  if (mode == "echo") {
    std::fputs("to stdout", stdout);
    std::fputs("to stderr", stderr);
    std::fflush(nullptr);
    _exit(7);
  }
  if (mode == "args") {
    // Starts at 1 to leave out the program's path; one argument a line makes order and spacing
    // visible to the parent.
    for (size_t i = 1; i < args.size(); ++i) std::printf("%s\n", args[i].c_str());
    std::fflush(nullptr);
    _exit(0);
  }
  if (mode == "script") {
    for (const std::string& a : args) {
      if (a.rfind("--script=", 0) == 0) {
        // 9 is the length of "--script=", so the rest is the path.
        std::cout << ReadTextFile(a.substr(9)).value_or("<unreadable>") << std::flush;
      }
    }
    _exit(0);
  }
  if (mode == "pwd") {
    std::cout << std::filesystem::current_path().string() << std::flush;
    _exit(0);
  }
  if (mode == "big") {
    // 1 MiB is more than a pipe holds by default. The child blocks on stdout until someone reads
    // it, so a parent that drained stderr first, or waited for the exit before reading, would
    // hang.
    const std::string block(1 << 20, 'x');
    std::cout << block << std::flush;
    std::cerr << block << std::flush;
    _exit(0);
  }
  if (mode == "hang") {
    std::this_thread::sleep_for(std::chrono::seconds(60));
    _exit(0);
  }
  if (mode == "hang-quietly") {  // closes its output, then hangs
    // A reader sees end of file on both streams while the process lives on, so the end of output
    // must not be taken for the end of the child.
    close(1);
    close(2);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    _exit(0);
  }
  // The default action of SIGTERM ends the process here; 99 would show that it did not.
  if (mode == "signal") kill(getpid(), SIGTERM);
  _exit(99);
}

// Runs before the tests: a child does its job and never reaches them.
const bool kIsChild = [] {
  const std::vector<std::string> args = OwnArguments();
  // Looks at all arguments because RunProgram may put options such as --video=headless before the
  // mode. RunChild does not return, so the first match decides. Its use of std::cout this early
  // works because <iostream> is included above, which sets the stream up first.
  for (const std::string& a : args) {
    if (a.rfind("child:", 0) == 0) RunChild(a.substr(6), args);
  }
  return false;
}();

// Resolves the link to an absolute path, which still names this program when the child runs in
// another working directory.
std::string Self() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

TEST(RunProgram, CapturesStdoutStderrAndTheExitCode) {
  const RunResult r = RunProgram(Self(), {"child:echo"});
  EXPECT_FALSE(r.start_failed);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.out, "to stdout");
  EXPECT_EQ(r.err, "to stderr");
}

TEST(RunProgram, PassesArgumentsAsTheyAreAfterTheHeadlessOption) {
  const RunResult r = RunProgram(Self(), {"child:args", "a b", "$HOME", "*", "/?"});
  // No shell comes between: $HOME and * arrive unexpanded and "a b" stays one argument. The
  // headless option is put in front, but is left out when the caller gives a --video option, as
  // the second run shows.
  EXPECT_EQ(r.out, "--video=headless\nchild:args\na b\n$HOME\n*\n/?\n");
  RunOptions own_video;
  const RunResult w = RunProgram(Self(), {"--video=window", "child:args"}, std::nullopt, own_video);
  EXPECT_EQ(w.out, "--video=window\nchild:args\n");
}

TEST(RunProgram, WritesTheScriptIntoTheWorkingDirectoryAndPassesIt) {
  TempDir dir("run");
  const RunResult r = RunProgram(Self(), {"child:script"}, "key Enter\n", dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "key Enter\n");
  EXPECT_EQ(r.script_path, dir.File("script.txt"));
  // A second run beside the first does not overwrite its script.
  const RunResult again = RunProgram(Self(), {"child:script"}, "key Esc\n", dir.path());
  EXPECT_EQ(again.out, "key Esc\n");
  EXPECT_NE(again.script_path, r.script_path);
}

TEST(RunProgram, RunsInTheWorkingDirectory) {
  TempDir dir("run");
  const RunResult r = RunProgram(Self(), {"child:pwd"}, std::nullopt, dir.path());
  // The child's current_path has symbolic links resolved, so the expected path needs the same
  // treatment.
  EXPECT_EQ(std::filesystem::path(r.out), std::filesystem::canonical(dir.path()));
}

TEST(RunProgram, ReadsLargeOutputOnBothStreams) {
  const RunResult r = RunProgram(Self(), {"child:big"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.size(), size_t(1) << 20);
  EXPECT_EQ(r.err.size(), size_t(1) << 20);
}

TEST(RunProgram, KillsAHungChildAndSaysSo) {
  for (const char* mode : {"child:hang", "child:hang-quietly"}) {
    SCOPED_TRACE(mode);
    RunOptions options;
    // The child sleeps for 60 s, so returning within the 10 s checked below means it was killed at
    // the limit, not waited for. Death by signal leaves exit_code at -1.
    options.timeout_ms = 300;
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunProgram(Self(), {mode}, std::nullopt, options);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.exit_code, -1);
    EXPECT_NE(r.err.find("killed after 300 ms"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(RunProgram, SendsCtrlCWhenAsked) {
  RunOptions options;
  // The interrupt comes long before the 10 s limit, so the child, which has no handler, dies of
  // SIGINT and the run does not count as timed out.
  options.interrupt_after_ms = 100;
  options.timeout_ms = 10000;
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = RunProgram(Self(), {"child:hang"}, std::nullopt, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, SIGINT) << Describe(r);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RunProgram, ReportsASignalAndAMissingBinary) {
  const RunResult r = RunProgram(Self(), {"child:signal"});
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_EQ(Describe(r), "killed by signal " + std::to_string(SIGTERM));
  EXPECT_EQ(Describe(RunProgram(Self(), {"child:echo"})), "exit 7; stderr: to stderr");
  // A program that cannot be started is reported through start_failed, with its path in err.
  const RunResult missing = RunProgram("/no/such/program", {});
  EXPECT_TRUE(missing.start_failed);
  EXPECT_NE(missing.err.find("/no/such/program"), std::string::npos);
}

TEST(TempDir, IsMadeUnderTheTestsTempDirAndRemovedWithItsFiles) {
  // Declared outside the block so that the path can still be checked after the TempDir is
  // destroyed.
  std::string path;
  {
    TempDir dir("gone");
    path = dir.path();
    EXPECT_EQ(path.rfind(std::string(TEST_TMP_DIR) + "/gone-", 0), 0u) << path;
    std::filesystem::create_directories(dir.File("a/b"));
    std::ofstream(dir.File("a/b/c.txt")) << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TestFiles, ReadTheSpeakerLogAsPairs) {
  TempDir dir("files");
  // The temporary stream closes at the end of the statement, so the text is in the file before it
  // is read.
  std::ofstream(dir.File("s.log")) << "0 440\n250 0\n";
  EXPECT_EQ(ReadSpeakerLog(dir.File("s.log")),
            (std::vector<std::pair<uint64_t, uint32_t>>{{0, 440}, {250, 0}}));
  std::ofstream(dir.File("bad.log")) << "0 440\nloud\n";
  // One malformed line voids the whole log, although the line before it is good.
  EXPECT_FALSE(ReadSpeakerLog(dir.File("bad.log")));
  EXPECT_FALSE(ReadSpeakerLog(dir.File("missing.log")));
}

}  // namespace
}  // namespace host::testing
