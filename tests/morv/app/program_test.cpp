// The whole program in process: RunMorv returns its exit code however the run ends (the
// user quits, the script ends as a closed window would, the program cannot start), after
// the session's teardown has given the screen back; and it runs again in the same process.
#include "morv/app/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/platform.h"
#include "host/testing/temp_dir.h"

namespace morv {
namespace {

struct EndCase {
  const char* name;
  std::vector<std::string> script;
  std::vector<std::string> args;  // host options and switches after the directories
  bool display = true;            // false: no display can be opened
  int exit_code;
  bool shot;  // whether the --shot picture is written
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

// The machine of a run, passed through, that tells when the run lets it go.
class WatchedPlatform : public host::Platform {
 public:
  WatchedPlatform(std::unique_ptr<host::Platform> inner, bool& gone)
      : inner_(std::move(inner)), gone_(gone) {}
  ~WatchedPlatform() override { gone_ = true; }
  const host::Options& options() const override { return inner_->options(); }
  uint64_t NowMs() override { return inner_->NowMs(); }
  void SleepMs(uint32_t ms) override { inner_->SleepMs(ms); }
  void WaitForInput(uint32_t max_ms) override { inner_->WaitForInput(max_ms); }
  std::optional<host::PcKey> PollKey() override { return inner_->PollKey(); }
  void WorkStep() override { inner_->WorkStep(); }
  std::optional<host::MouseEvent> PollMouse() override { return inner_->PollMouse(); }
  void FlushKeys() override { inner_->FlushKeys(); }
  void SetFrameSource(host::FrameSource source) override {
    inner_->SetFrameSource(std::move(source));
  }
  void Present() override { inner_->Present(); }
  void ShowSystemCursor(bool visible) override { inner_->ShowSystemCursor(visible); }
  void Tone(uint32_t frequency_hz) override { inner_->Tone(frequency_hz); }
  void SetCloseHandler(std::function<void()> handler) override {
    inner_->SetCloseHandler(std::move(handler));
  }
  bool closed() const override { return inner_->closed(); }
  void Finish() override { inner_->Finish(); }

 private:
  std::unique_ptr<host::Platform> inner_;
  bool& gone_;
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {
 protected:
  int Run(const EndCase& c) {
    const std::string dir = dir_.path() + "/";
    std::ofstream(dir + "script.txt") << [&] {
      std::string text;
      for (const std::string& line : c.script) text += line + "\n";
      return text;
    }();
    std::vector<std::string> args = {
        "morv",      "--video=headless", "--script=" + dir + "script.txt", "--shot=" + shot_path(),
        "/D=" + dir, "/S=" + dir};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const bool display = c.display;
    return RunMorv(
        static_cast<int>(argv.size()), argv.data(),
        [this, display](const host::Options& options) -> std::unique_ptr<host::Platform> {
          if (!display) return nullptr;
          machine_made_ = true;
          return std::make_unique<WatchedPlatform>(host::CreateHeadless(options), machine_gone_);
        });
  }
  bool machine_made_ = false;
  bool machine_gone_ = false;
  std::string shot_path() const { return dir_.path() + "/end.png"; }

  host::testing::TempDir dir_{"program_end"};
};

TEST_P(ProgramEnd, ReturnsTheExitCodeAfterTheTeardown) {
  const EndCase& c = GetParam();
  EXPECT_EQ(Run(c), c.exit_code);
  EXPECT_EQ(std::filesystem::exists(shot_path()), c.shot);
  // The teardown ran: the machine is gone.
  EXPECT_EQ(machine_made_, c.shot) << "a machine is made for the runs that reach graphics";
  EXPECT_EQ(machine_gone_, machine_made_);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramEnd,
    ::testing::Values(EndCase{"alt_x_and_yes", {"key Alt-X", "key y"}, {}, true, 0, true},
                      EndCase{"escape_and_yes", {"key Esc", "key y"}, {}, true, 0, true},
                      // The end of the script closes the window: every loop ends unasked,
                      // in the main menu and in the middle of a question alike.
                      EndCase{"closed_in_the_main_menu", {"key Down"}, {}, true, 0, true},
                      EndCase{"closed_at_the_quit_question", {"key Alt-X"}, {}, true, 0, true},
                      EndCase{"closed_in_a_subsystem", {"key 1", "key 6"}, {}, true, 0, true},
                      EndCase{"help_switch", {}, {"/?"}, true, 0, false},
                      EndCase{"bad_host_option", {}, {"--heap-bytes=lots"}, true, 2, false},
                      EndCase{"no_display", {}, {}, false, 1, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A headless run of `script` in `dir` that ends with the script and leaves its last
// screen in dir/end.png; the exit code.
int RunScript(const std::string& dir, const std::vector<std::string>& script) {
  std::ofstream out(dir + "/script.txt");
  for (const std::string& line : script) out << line << "\n";
  out.close();
  const std::vector<std::string> args = {"morv",
                                         "--video=headless",
                                         "--seed=5",
                                         "--script=" + dir + "/script.txt",
                                         "--shot=" + dir + "/end.png",
                                         "/D=" + dir + "/",
                                         "/S=" + dir + "/"};
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return RunMorv(static_cast<int>(argv.size()), argv.data(), host::CreateHeadless);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two whole programs side by side, one per thread (RunMorv returns only at the end of
// its run), each with its own session: each draws its own screens, the same as when it
// runs alone. (Two sessions taking turns on one thread: session_test.cpp.)
TEST(Program, TwoProgramsRunSideBySide) {
  host::testing::TempDir alone_a("alone_a"), alone_b("alone_b");
  host::testing::TempDir side_a("side_a"), side_b("side_b");
  const std::vector<std::string> script_a = {"key Down", "key Down"};
  const std::vector<std::string> script_b = {"key 1", "key 6", "key Down", "key Enter"};
  ASSERT_EQ(RunScript(alone_a.path(), script_a), 0);
  ASSERT_EQ(RunScript(alone_b.path(), script_b), 0);
  const std::string picture_a = FileBytes(alone_a.path() + "/end.png");
  const std::string picture_b = FileBytes(alone_b.path() + "/end.png");
  ASSERT_FALSE(picture_a.empty());
  ASSERT_NE(picture_a, picture_b);

  int code_a = -1, code_b = -1;
  std::thread a([&] { code_a = RunScript(side_a.path(), script_a); });
  std::thread b([&] { code_b = RunScript(side_b.path(), script_b); });
  a.join();
  b.join();
  EXPECT_EQ(code_a, 0);
  EXPECT_EQ(code_b, 0);
  EXPECT_EQ(FileBytes(side_a.path() + "/end.png"), picture_a);
  EXPECT_EQ(FileBytes(side_b.path() + "/end.png"), picture_b);
}

TEST(Program, RunsTwiceInOneProcess) {
  host::testing::TempDir dir("program_twice");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::string script = dir.path() + "/script.txt";
    std::ofstream(script) << "key Alt-X\nkey y\n";
    const std::string work = "/D=" + dir.path() + "/";
    const std::string setup = "/S=" + dir.path() + "/";
    const std::string script_option = "--script=" + script;
    const char* argv[] = {"morv", "--video=headless", script_option.c_str(), work.c_str(),
                          setup.c_str()};
    EXPECT_EQ(RunMorv(5, argv, host::CreateHeadless), 0);
  }
}

}  // namespace
}  // namespace morv
