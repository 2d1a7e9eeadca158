// The watchers of a run: which lines they are told of, in what order, and the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixrun/core/run_watchers.h"
#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

using testing::LessonRun;

// Both watcher kinds append to one list, so a test can compare the order of calls as well as their
// content.
class LineLog : public LineWatcher, public ReportWatcher {
 public:
  void BeforeLine(Interpreter& interpreter) override {
    // The line buffer is read as text up to its terminating zero; current_line is a byte offset
    // into the lesson, not a count of lines.
    events.push_back("before " + std::to_string(interpreter.run_state().current_line) + " " +
                     reinterpret_cast<const char*>(interpreter.line_buffer()));
  }
  void AfterLine(Interpreter& interpreter) override {
    events.push_back("after " + std::to_string(interpreter.run_state().current_line));
  }
  void ErrorReported(Interpreter& interpreter, const char* word) override {
    events.push_back(std::string("error ") + word + " in " +
                     reinterpret_cast<const char*>(interpreter.line_buffer()));
  }
  void LabelNotFound(Interpreter&, const char* label, uint32_t jump_line) override {
    events.push_back(std::string("not found ") + label + " from " + std::to_string(jump_line));
  }
  std::vector<std::string> events;
};

TEST(RunWatchers, SeeEveryLineRunAndTheLastOneEndingTheRun) {
  LessonRun run("T:a\r\nX:\"T:b\"\r\nE:\r\nT:never\r\n");
  LineLog log;
  run.interpreter.WatchLines(&log);
  run.Run();
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"before 0 T:a", "after 0", "before 5 X:\"T:b\"", "after 5",
                                      "before 5 T:b", "after 5", "before 14 E:", "after 14"}));
}

TEST(RunWatchers, HearOfReportsWithTheWholeLineAndOfMissingLabels) {
  // The space answers the error report; with no key left the console gives Ctrl-C, and the run
  // would end before J at offset 7.
  LessonRun run("Q:bad\r\nJ:gone\r\nT:x\r\n", {' '});
  LineLog log;
  run.interpreter.WatchReports(&log);
  run.Run();
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"error opcode in Q:bad", "not found gone from 7"}));
}

TEST(RunWatchers, AreNotToldOfSuppressedReports) {
  LessonRun run("P:I\r\nQ:bad\r\n");
  LineLog log;
  run.interpreter.WatchReports(&log);
  run.Run();
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace pixrun
