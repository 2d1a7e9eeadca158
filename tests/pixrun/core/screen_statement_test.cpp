// TS parsing: which screen sub-commands each line hands to the console, in order, the
// cursor moves of w, the repeat, and the error words with the sub-commands before them done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixrun/core/screen_statements.h"
#include "tests/pixrun/core/case_names.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::ErrorReport;
using testing::LessonRun;

// Records every sub-command as its letter and arguments ("v5,20,3,10", "m4c", "a[Hi]"),
// every cursor move and clear as "<code>", and the sleeps of d as "sleep<ms>".
class ScreenRecorder : public testing::RecordingConsole {
 public:
  void RunScreenCommand(const ScreenCommand& command) override {
    std::string item(1, LetterOf(command.operation));
    for (int i = 0; i < command.arg_count; ++i) {
      item += (i ? "," : "") + std::to_string(command.args[i]);
    }
    if (command.adapter) item += command.adapter;
    if (command.operation == ScreenOperation::Text) item += "[" + command.text + "]";
    if (command.hold_scroll) item += "H";
    trace.push_back(item);
  }
  void WriteChar(uint8_t code, bool hold_scroll) override {
    if (code < 32 && code != 13) trace.push_back("<" + std::to_string(code) + ">");
    RecordingConsole::WriteChar(code, hold_scroll);
  }
  void SleepMs(uint32_t ms) override { trace.push_back("sleep" + std::to_string(ms)); }
  std::vector<std::string> trace;
};

struct ScreenRun {
  explicit ScreenRun(const std::string& text) : interpreter(console.devices()) {
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    interpreter.Run(1000);
  }
  ScreenRecorder console;
  Interpreter interpreter;
};

std::string Joined(const std::vector<std::string>& items) {
  std::string all;
  for (const std::string& item : items) all += (all.empty() ? "" : " ") + item;
  return all;
}

struct TraceCase {
  const char* line;
  const char* trace;
};

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const TraceCase& c, std::ostream* os) {
  *os << testing::LineCaseName(c.line, 0);
}

class ScreenTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(ScreenTrace, HandsTheSubCommandsOverInOrder) {
  ScreenRun run(std::string(GetParam().line) + "\r\n");
  EXPECT_EQ(Joined(run.console.trace), GetParam().trace) << GetParam().line;
  EXPECT_FALSE(run.interpreter.error_flag()) << run.console.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScreenTrace,
    ::testing::Values(
        TraceCase{"TS:l2", "l2"}, TraceCase{"TS:L0;C0;O1", "l0 c0 o1"},
        TraceCase{"TS: p1 ; p1,2 ; p 1 2", "p1 p1,2 p1,2"},
        TraceCase{"TS:f4;f1,63;b2;x17", "f4 f1,63 b2 x17"},
        // e sets the background and then clears the window.
        TraceCase{"TS:e1", "b1 <12>"}, TraceCase{"TS:m4;m5c;M7 m;m3", "m4 m5c m7m m3"},
        TraceCase{"TS:g0,0;g3 4;g-2,1", "g0,0 g3,4 g-2,1"},
        TraceCase{"TS:r1,10,5;r2 10 1", "r1,10,5 r2,10,1"},
        TraceCase{"TS:v5,20,3,10;v;v", "v5,20,3,10 v v"},
        // Expressions are arguments too.
        TraceCase{"C:n=3\r\nTS:g n*2,n+1;l(n)", "g6,4 l3"},
        // The text of a runs to ";", ")" or the end, a space after the letter included.
        TraceCase{"TS:aHello/World;a there", "a[Hello/World] a[ there]"},
        TraceCase{"D:n$(10)\r\nC:n$=\"Jo\"\r\nTS:a$n$;aX", "a[Jo] a[X]"},
        TraceCase{"TS:w u d,l r", "<11> <10> <8> <9>"}, TraceCase{"TS:*3(w r)", "<9> <9> <9>"},
        // Without "(" the repeat goes back to just after its count; 1 or less runs once.
        TraceCase{"TS:*2 wu)", "<11> <11>"}, TraceCase{"TS:*0(wd)", "<10>"},
        TraceCase{"TS:*2(wl);*2(wr)", "<8> <8> <9> <9>"},
        // Repeats do not nest: the inner one replaces the outer one.
        TraceCase{"TS:*2(wu;*2(wd))", "<11> <10> <10>"},
        // A ")" with no repeat in force does nothing.
        TraceCase{"TS:l1)l2", "l1 l2"},
        // Modifier H travels with the commands.
        TraceCase{"THS:aA;wd", "a[A]H <10>"}, TraceCase{"TS:", ""}),
    [](const ::testing::TestParamInfo<TraceCase>& info) {
      return testing::LineCaseName(info.param.line, info.index);
    });

TEST(ScreenDelay, CountsTheDelayCountPerUnit) {
  EXPECT_EQ(ScreenDelayMs(0, 9.0f), 0u);
  EXPECT_EQ(ScreenDelayMs(-5, 9.0f), 0u);
  EXPECT_EQ(ScreenDelayMs(1000, 9.0f), 990u);
  EXPECT_GT(ScreenDelayMs(1000, 18.0f), ScreenDelayMs(1000, 9.0f));
  ScreenRun run("TS:d1000;l2\r\n");
  EXPECT_EQ(Joined(run.console.trace), "sleep990 l2");
}

struct ErrorCase {
  const char* line;
  const char* word;
  const char* done_before;  // the trace of the sub-commands done before the error
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << testing::LineCaseName(c.line, 0);
}

class ScreenErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScreenErrors, ReportTheWordAfterTheEarlierSubCommands) {
  const ErrorCase& c = GetParam();
  ScreenRun run(std::string(c.line) + "\r\nTS:l9\r\n");
  EXPECT_TRUE(run.interpreter.error_flag());
  std::string text = run.console.Text();
  EXPECT_NE(text.find(ErrorReport(c.word, c.line)), std::string::npos) << text;
  // The key after the report is Ctrl-C: the run ends there, the next line never runs.
  std::string trace = Joined(run.console.trace);
  EXPECT_EQ(trace.substr(0, std::string(c.done_before).size()), c.done_before) << trace;
  EXPECT_EQ(trace.find("l9"), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ScreenErrors,
    ::testing::Values(ErrorCase{"TS:w x", "stntax", ""},
                      ErrorCase{"TS:wuu;wrq", "stntax", "<11> <11> <9>"},
                      ErrorCase{"TS:l2;q5", "syntax", "l2"}, ErrorCase{"TS:g1,", "syntax", ""},
                      ErrorCase{"TS:c1;r1,2", "syntax", "c1"}, ErrorCase{"TS:b", "syntax", ""},
                      ErrorCase{"TS:m;l2", "syntax", ""}, ErrorCase{"TS:a$5", "syntax", ""},
                      ErrorCase{"TS:v1,2,3", "syntax", ""}, ErrorCase{"TS:*;wu", "syntax", ""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
      return testing::LineCaseName(info.param.line, info.index);
    });

// Two bad sub-commands on one line give one report.
TEST(ScreenErrorsOnce, OneReportPerLine) {
  ScreenRun run("TS:q;z\r\n");
  std::string text = run.console.Text();
  EXPECT_EQ(text.find("error in following line"), text.rfind("error in following line"));
}

}  // namespace
}  // namespace pixrun
