// What pixpack and pixrun give a lesson's author: pixpack --check and the check of every
// pack, the trace of a run (--trace, --trace-from), the source line of every error report
// on stderr, and a lesson run straight from its .PIL source.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class AuthorTools : public PixrunScenario {
 protected:
  std::vector<std::string> TraceLines() { return LinesOf("trace.txt", "\n"); }
};

const std::vector<std::string> kFaulty = {
    "T:before",      // 1
    "Q:bad letter",  // 2
    "J:gone",        // 3
    "C:a=1,b=2",     // 4 (a warning: ",b=2" is never read)
    "T:after",       // 5
};

TEST_F(AuthorTools, CheckNamesEachMistakeWithItsLineAndFailsOnAnError) {
  WritePlain("FAULTY.PIL", kFaulty);
  RunResult checked = Pixpack({"--check", "FAULTY.PIL"});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_EQ(checked.err,
            "FAULTY.PIL:2: error: \"Q\" is no statement of pixrun (it reports \"opcode\" and goes "
            "on)\n"
            "FAULTY.PIL:3: error: J: no line defines the label *gone (pixrun stops with \"label "
            "gone not found\")\n"
            "FAULTY.PIL:4: warning: C: \",b=2\" after the operand is never read (assignments are "
            "separated by \";\")\n");
  EXPECT_FALSE(std::filesystem::exists(File("FAULTY.PIX")));

  // Warnings alone: exit code 0.
  WritePlain("WARN.PIL", {"C:a=1,b=2", "T:#a"});
  RunResult warned = Pixpack({"--check", "WARN.PIL"});
  EXPECT_EQ(warned.exit_code, 0) << warned.err;
  EXPECT_NE(warned.err.find("WARN.PIL:1: warning:"), std::string::npos);
}

TEST_F(AuthorTools, APackedLessonIsCheckedAsPixrunReadsIt) {
  WriteLesson("FAULTY", kFaulty);
  RunResult source = Pixpack({"--check", "FAULTY.PIL"});
  RunResult packed = Pixpack({"--check", "FAULTY.PIX"});
  EXPECT_EQ(packed.exit_code, 1);
  std::string expected = source.err;
  for (size_t at = 0; (at = expected.find("FAULTY.PIL:", at)) != std::string::npos; ++at) {
    expected.replace(at, 11, "FAULTY.PIX:");
  }
  EXPECT_EQ(packed.err, expected);
}

TEST_F(AuthorTools, PackingChecksTooButPacksTheLessonAllTheSame) {
  WritePlain("FAULTY.PIL", kFaulty);
  RunResult packed = Pixpack({"FAULTY.PIL"});
  EXPECT_EQ(packed.exit_code, 0);
  EXPECT_NE(packed.err.find("FAULTY.PIL:2: warning: \"Q\" is no statement"), std::string::npos)
      << packed.err;
  EXPECT_NE(packed.err.find("FAULTY.PIL:3: warning: J: no line defines"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(File("FAULTY.PIX")));
}

TEST_F(AuthorTools, ShippedLessonsCheckClean) {
  for (const char* lesson : {"SAMPLING.PIL", "RANDOM.PIL"}) {
    RunResult checked = Pixpack({"--check", std::string(TEST_SOURCE_DIR) + "/lessons/" + lesson});
    EXPECT_EQ(checked.exit_code, 0) << lesson;
    EXPECT_EQ(checked.err, "") << lesson;
  }
}

TEST_F(AuthorTools, ErrorReportsNameTheirSourceLineOnStderr) {
  WriteLesson("FAULTY", kFaulty);
  RunResult run = Pixrun({"--text-dump=dump.txt", "FAULTY"}, "key Space\n");
  EXPECT_EQ(run.exit_code, 0);
  // The screen shows the report as it always has; stderr names the line.
  EXPECT_EQ(run.err,
            "FAULTY.PIL line 2: opcode error in following line: Q:bad letter\n"
            "FAULTY.PIL line 3: error, label gone not found\n");
  EXPECT_EQ(NonBlankRows().front(), "before");
}

TEST_F(AuthorTools, ALessonRunsFromItsSourceWithTheCheckersWarnings) {
  // LF alone, as an editor saves it: the run reads it as pixpack would pack it.
  std::string text;
  for (const std::string& line : kFaulty) text += line + "\n";
  std::ofstream(File("FAULTY.PIL"), std::ios::binary) << text;
  RunResult run = Pixrun({"--text-dump=dump.txt", "FAULTY.PIL"}, "key Space\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "FAULTY.PIL:2: warning: \"Q\" is no statement of pixrun (it reports \"opcode\" and "
            "goes on)\n"
            "FAULTY.PIL:3: warning: J: no line defines the label *gone (pixrun stops with "
            "\"label gone not found\")\n"
            "FAULTY.PIL:4: warning: C: \",b=2\" after the operand is never read (assignments are "
            "separated by \";\")\n"
            "FAULTY.PIL line 2: opcode error in following line: Q:bad letter\n"
            "FAULTY.PIL line 3: error, label gone not found\n");
  std::vector<std::string> rows = NonBlankRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "before");
  EXPECT_EQ(rows.back(), "after");
  EXPECT_FALSE(std::filesystem::exists(File("FAULTY.PIX")));
}

TEST_F(AuthorTools, TraceOfTheFirstQuestionShowsLinesConditionsAndVariables) {
  RunResult run = Pixrun({"--trace=trace.txt", "--trace-from=q1", "--seed=7",
                          std::string(SHIPPED_LESSONS_DIR) + "/SAMPLING"},
                         "text Ann\nkey Enter\nkey Space\ntext the 4\nkey Enter\ntext all 10\n"
                         "key Enter\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> trace = TraceLines();
  ASSERT_GE(trace.size(), 36u);
  // From the line labelled q1 on: the answer (its cells made ready for the cursor first),
  // its marks made spaces (the answer as typed kept for the record), the denials of either
  // choice, the wrong answers' match, its jump to the hint of the first try, the jump
  // back, the second answer, the right answers' match, its jump and the record.
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 36),
            (std::vector<std::string>{
                "SAMPLING.PIL:38 | *q1 U:blank | ran | -> line 221",
                "SAMPLING.PIL:221 | *blank TS:a                         | ran",
                "SAMPLING.PIL:222 | E: | ran | -> line 39",
                "SAMPLING.PIL:39 | A: | ran | %b=\"the 4\"",
                "SAMPLING.PIL:40 | U:words | ran | -> searching for *words",
                "SAMPLING.PIL:288 | *words C:a$=%b;%b=swp(\". \");%b=swp(\", \");%b=swp(\"! "
                "\");%b=swp(\"? \");%b=swp(\"; \") | ran | a$=\"the 4\"",
                "SAMPLING.PIL:289 | C:%b=swp(\": \");%b=swp(\"( \");%b=swp(\") \") | ran",
                "SAMPLING.PIL:290 | E: | ran | -> line 41",
                "SAMPLING.PIL:41 | M:%not all%!%not the 10!%not 10%!%not ten%!%not the whole!%not "
                "every!%not the town | ran | match=no",
                "SAMPLING.PIL:42 | JY:q1no | not run: Y, and the match flag is clear",
                "SAMPLING.PIL:43 | M:%not the 4%!%not 4%!%not the four%!%not four%!%not only!%not "
                "just!%not the sample | ran | match=no",
                "SAMPLING.PIL:44 | JY:q1ok | not run: Y, and the match flag is clear",
                "SAMPLING.PIL:45 | M:%4%!%four%!%only%!%asked%!%sample%!%some% | ran | match=yes",
                "SAMPLING.PIL:46 | JY:q1no | ran | -> line 49",
                "SAMPLING.PIL:49 | *q1no T1:  #12Not quite.#7 The population is everything we want "
                "to know about. | ran",
                "SAMPLING.PIL:50 | TH1:  Try again:  | ran",
                "SAMPLING.PIL:51 | J1:q1 | ran | -> line 38",
                "SAMPLING.PIL:38 | *q1 U:blank | ran | -> line 221",
                "SAMPLING.PIL:221 | *blank TS:a                         | ran",
                "SAMPLING.PIL:222 | E: | ran | -> line 39",
                "SAMPLING.PIL:39 | A: | ran | %b=\"all 10\" %a=2",
                "SAMPLING.PIL:40 | U:words | ran | -> line 288",
                "SAMPLING.PIL:288 | *words C:a$=%b;%b=swp(\". \");%b=swp(\", \");%b=swp(\"! "
                "\");%b=swp(\"? \");%b=swp(\"; \") | ran | a$=\"all 10\"",
                "SAMPLING.PIL:289 | C:%b=swp(\": \");%b=swp(\"( \");%b=swp(\") \") | ran",
                "SAMPLING.PIL:290 | E: | ran | -> line 41",
                "SAMPLING.PIL:41 | M:%not all%!%not the 10!%not 10%!%not ten%!%not the whole!%not "
                "every!%not the town | ran | match=no",
                "SAMPLING.PIL:42 | JY:q1no | not run: Y, and the match flag is clear",
                "SAMPLING.PIL:43 | M:%not the 4%!%not 4%!%not the four%!%not four%!%not only!%not "
                "just!%not the sample | ran | match=no",
                "SAMPLING.PIL:44 | JY:q1ok | not run: Y, and the match flag is clear",
                "SAMPLING.PIL:45 | M:%4%!%four%!%only%!%asked%!%sample%!%some% | ran | match=no",
                "SAMPLING.PIL:46 | JY:q1no | not run: Y, and the match flag is clear",
                "SAMPLING.PIL:47 | M:%10!%all!%ten%!%town!%whole!%every | ran | match=yes",
                "SAMPLING.PIL:48 | JY:q1ok | ran | -> line 55",
                "SAMPLING.PIL:55 | *q1ok T:  #10Right!#7 All 10 households are the population; the "
                "4 are a sample. | ran",
                "SAMPLING.PIL:56 | C:score=score+1 | ran | score=1",
                "SAMPLING.PIL:57 | K:\"q1 population: \"!!a$!!\" - right, try \"!!%a | ran",
            }));
}

TEST_F(AuthorTools, TraceShowsConditionsAndTheLinesASearchPassesOverAreLeftOut) {
  WriteLesson("LOOP", {"C:i=0", "J:start", "T:never", "*start C:i=i+1", "J(i<2):start",
                       "T(i=2):done", "T2:second try", "TY:matched"});
  RunResult run = Pixrun({"--trace=trace.txt", "LOOP"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(TraceLines(), (std::vector<std::string>{
                              "LOOP.PIL:1 | C:i=0 | ran | i=0",
                              "LOOP.PIL:2 | J:start | ran | -> searching for *start",
                              "LOOP.PIL:4 | *start C:i=i+1 | ran | i=1",
                              "LOOP.PIL:5 | J(i<2):start | condition true | -> line 4",
                              "LOOP.PIL:4 | *start C:i=i+1 | ran | i=2",
                              "LOOP.PIL:5 | J(i<2):start | condition false: not run",
                              "LOOP.PIL:6 | T(i=2):done | condition true",
                              "LOOP.PIL:7 | T2:second try | not run: %a is 0, not 2",
                              "LOOP.PIL:8 | TY:matched | not run: Y, and the match flag is clear",
                          }));
}

TEST_F(AuthorTools, BadAuthorOptionsAreRefused) {
  WriteLesson("HELLO", {"T:hello"});
  RunResult run = Pixrun({"--trace-from=start", "HELLO"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--trace-from needs --trace=FILE"), std::string::npos);
  run = Pixrun({"--trace=", "HELLO"});
  EXPECT_EQ(run.exit_code, 2);
  // A label no line run carries: the trace stays empty, and the run says why.
  run = Pixrun({"--trace=trace.txt", "--trace-from=nowhere", "HELLO"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "pixrun: --trace-from=nowhere: no line of HELLO.PIL has that label; the trace "
            "begins only if a lesson it chains to has it\n"
            "pixrun: --trace-from=nowhere: no line with that label ran, trace.txt is empty\n");
  EXPECT_EQ(TextOf("trace.txt", "missing"), "");
  // The label as a run reads it: any case, "*" or not, 6 characters.
  WriteLesson("START", {"T:before", "*begins T:here"});
  for (const char* label : {"*BEGINS", "beginsXYZ"}) {
    run = Pixrun({"--trace=trace.txt", std::string("--trace-from=") + label, "START"});
    EXPECT_EQ(run.err, "") << label;
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"START.PIL:2 | *begins T:here | ran"}));
  }
}

// A trace written over the lesson would lose it: the run refuses, whichever of its files
// (the program or its source) the trace names.
TEST_F(AuthorTools, ATraceIsNeverWrittenOverTheLesson) {
  struct Case {
    const char* program;
    const char* trace;
  };
  for (Case c : {Case{"HELLO.PIL", "HELLO.PIL"}, Case{"HELLO.PIL", "./HELLO.PIL"},
                 Case{"HELLO", "HELLO.PIX"}, Case{"HELLO", "HELLO.PIL"}}) {
    WriteLesson("HELLO", {"T:hello"});
    const std::string source = TextOf("HELLO.PIL");
    const std::string packed = TextOf("HELLO.PIX");
    RunResult run = Pixrun({std::string("--trace=") + c.trace, c.program});
    EXPECT_EQ(run.exit_code, 2) << c.program << " " << c.trace;
    EXPECT_NE(run.err.find("names the lesson itself"), std::string::npos) << run.err;
    EXPECT_EQ(TextOf("HELLO.PIL"), source) << c.trace;
    EXPECT_EQ(TextOf("HELLO.PIX"), packed) << c.trace;
  }
}

// The label an L names is searched in the lesson it loads, before any of its lines ran:
// when none has it, the report names that lesson, not a line of it.
TEST_F(AuthorTools, ALabelTheChainedLessonLacksIsNamedWithThatLesson) {
  WriteLesson("A", {"T:in A", "L:B,nostart"});
  WriteLesson("B", {"J:start", "*start T:in B"});
  RunResult run = Pixrun({"--trace=trace.txt", "A"}, "key Space\n");
  EXPECT_EQ(run.err,
            "B.PIL: error, label nostar not found (the label the L chaining to it named)\n");
  std::vector<std::string> trace = TraceLines();
  EXPECT_NE(std::find(trace.begin(), trace.end(),
                      "B.PIL | label nostar not found (the label the L chaining to it named): the "
                      "run goes on at its first line"),
            trace.end())
      << ::testing::PrintToString(trace);
  // A jump of the chained lesson's first line, where the run goes on, is a line of it.
  WriteLesson("B", {"J:gone", "T:in B"});
  run = Pixrun({"A"}, "key Space\n");
  EXPECT_EQ(run.err,
            "B.PIL: error, label nostar not found (the label the L chaining to it named)\n"
            "B.PIL line 1: error, label gone not found\n");
}

// A lesson run from a source in another folder chains to the lessons of the folder the
// run is in, and its check looks there too.
TEST_F(AuthorTools, ASourceInAnotherFolderIsCheckedWhereItRuns) {
  std::filesystem::create_directory(File("sub"));
  WritePlain("sub/A.PIL", {"T:in A", "L:B,start"});
  WritePlain("sub/B.PIL", {"*start T:in B"});
  ASSERT_EQ(Pixpack({"sub/B.PIL"}).exit_code, 0);
  RunResult run = Pixrun({"sub/A.PIL"}, "key Space\n");
  EXPECT_EQ(run.err,
            "A.PIL:2: warning: L: B.PIX is not in the folder the lesson runs in (pixrun reports "
            "\"link\" and ends the run)\n"
            "A.PIL line 2: link error in following line: L:B,start\n");
}

}  // namespace
}  // namespace scenario
