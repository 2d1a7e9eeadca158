// How a run ends: at the end of its script or when its window is closed or it is sent a
// termination signal, whatever the lesson's key table makes of Ctrl-C and whatever it was
// doing (waiting at an answer, looping, drawing); and by a Ctrl-C typed into a loop whose
// keyboard buffer is full.
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class RunEnd : public PixrunScenario {
 protected:
  // Runs LESSON (written from `lines`) headless with the script; the run must end by
  // itself, with exit code 0.
  std::vector<std::string> Run(const std::vector<std::string>& lines, const std::string& script) {
    WriteLesson("LESSON", lines);
    RunResult run = RunLesson("LESSON", script);
    EXPECT_FALSE(run.timed_out) << host::testing::Describe(run);
    EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
    return NonBlankRows();
  }
};

struct EndCase {
  const char* name;
  std::vector<std::string> lines;
  const char* script;
  std::vector<std::string> rows;  // the rows that are not blank when the run has ended
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class EndLessons : public RunEnd, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndLessons, EndWhenTheScriptEnds) {
  const EndCase& c = GetParam();
  EXPECT_EQ(Run(c.lines, c.script), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, EndLessons,
    ::testing::Values(
        // The end of the input is no key, so no key table turns it into one.
        EndCase{"CtrlCTranslatedToEsc",
                {"NX:3,27", "*ask A:", "M:yes", "TY:matched", "J:*ask"},
                "text yes\nkey Enter\n",
                {"yes", "matched"}},
        EndCase{"CtrlCTranslatedToEnterInALoop",
                {"NX:3,13", "*ask A:", "J:*ask"},
                "text a\nkey Enter\n",
                {"a"}},
        EndCase{"CtrlCTranslatedAtTheErrorPrompt",
                {"NX:3,27", "*bad Q:", "J:*bad"},
                "",
                {"opcode error in following line:", "*bad Q:",
                 "Hold down Ctrl key and type C to end,", "or press any other key to go on."}},
        EndCase{"KeyFunctionPolledWithCtrlCTranslated",
                {"NX:3,0", "*poll C:k=key(0)", "J(k=0):*poll", "T:key #k", "J:*poll"},
                "key a\n",
                {"key 97"}},
        // A loop that never reads a key ends once its script has ended.
        EndCase{"EndlessLoop", {"T:looping", "*l J:*l", "T:not reached"}, "key a\n", {"looping"}},
        // A Ctrl-C reaches a loop that never reads keys, though more keys than the BIOS
        // buffer holds were typed before it; without it the loop runs to its end.
        EndCase{"CtrlCAfterTheBufferIsFull",
                {"C:n=0", "*l C:n=n+1", "J(n<20000):*l", "T:counted #n"},
                "text abcdefghijklmnopqrstuvwxyz0123456789\nkey Ctrl-C\n",
                {}},
        EndCase{"FullBufferWithoutCtrlC",
                {"C:n=0", "*l C:n=n+1", "J(n<20000):*l", "T:counted #n"},
                "text abcdefghijklmnopqrstuvwxyz0123456789\n",
                {"counted 20000"}},
        // A drawing that would take hours looks at the keyboard between its steps (in
        // black, so that the text dump shows none of it).
        EndCase{"LongDrawingAfterTheLastKey",
                {"A:", "TS:m4", "G:c0;x32767;y32767;*32767(f32767)", "T:drawn"},
                "key Enter\n",
                {}},
        EndCase{"LongBarAfterTheLastKey",
                {"A:", "TS:m4", "G:c0;b32767,32767", "T:drawn"},
                "key Enter\n",
                {}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// In a window (SDL's dummy video driver: no display needed), SIGTERM closes it as its close
// button would: the run ends at once and cleanly, within the second after which the signal
// would end the program itself.
class WindowRunEnd : public RunEnd, public ::testing::WithParamInterface<EndCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    RunEnd::TearDown();
  }
};

TEST_P(WindowRunEnd, EndsSoonAfterSigterm) {
  const EndCase& c = GetParam();
  WriteLesson("LESSON", c.lines);
  constexpr int kSignalAfterMs = 500;
  const auto start = std::chrono::steady_clock::now();
  RunResult run = PixrunSignalled({"--video=window", "LESSON"}, SIGTERM, kSignalAfterMs);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (run.err.find("running without a window") != std::string::npos) {
    GTEST_SKIP() << "no window in this build: " << run.err;
  }
  // Not ended by the signal itself (which comes a second after it was sent).
  EXPECT_EQ(run.signal, 0) << host::testing::Describe(run);
  EXPECT_LT(elapsed, std::chrono::milliseconds(kSignalAfterMs + 1000));
}

// At an answer the run sleeps until input comes, for up to a second at a time: a close
// (here by SIGTERM) ends that sleep at once, not when it would have ended anyway, so the
// run never comes near the second after which the signal would end it itself. Tried at
// several moments of the sleep.
TEST_F(WindowRunEnd, EndsAtOnceWhenClosedWhileAsleepAtAnAnswer) {
  WriteLesson("LESSON", {"NX:3,27", "*a A:", "J:*a"});
  constexpr auto kSoon = std::chrono::milliseconds(450);
  for (int after_ms : {350, 600, 850}) {
    const auto signalled = std::chrono::steady_clock::now() + std::chrono::milliseconds(after_ms);
    RunResult run = PixrunSignalled({"--video=window", "LESSON"}, SIGTERM, after_ms);
    const auto late = std::chrono::steady_clock::now() - signalled;
    if (run.err.find("running without a window") != std::string::npos) {
      GTEST_SKIP() << "no window in this build: " << run.err;
    }
    EXPECT_EQ(run.signal, 0) << after_ms << " ms: " << host::testing::Describe(run);
    EXPECT_LT(late, kSoon) << "signalled after " << after_ms << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, WindowRunEnd,
    ::testing::Values(
        EndCase{"AtAnAnswerWithCtrlCTranslated", {"NX:3,27", "*a A:", "J:*a"}, "", {}},
        EndCase{"InAnEndlessLoop", {"*l J:*l"}, "", {}},
        EndCase{"InALongDrawing", {"TS:m4", "G:x32767;y32767;*32767(f32767)"}, "", {}},
        EndCase{"InALongDelay", {"TS:d32767"}, "", {}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
