// pixpack and pixrun together: a lesson packed by pixpack runs in the real pixrun, and
// its --text-dump shows what its T statements wrote; pixpack --unpack gives the plain
// text back byte for byte; the start-up messages and the size limits.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/testing/test_files.h"
#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using host::testing::ReadTextFile;

class RoundTrip : public PixrunScenario {
 protected:
  // Copies a test lesson here and packs it; returns the packed file's path.
  std::string Pack(const std::string& lesson) {
    CopyLesson(lesson);
    std::string packed = File(fs::path(lesson).stem().string() + ".PIX");
    EXPECT_TRUE(fs::exists(packed));
    return packed;
  }
  std::vector<std::string> RunDumped(const std::string& name,
                                     const std::optional<std::string>& script = std::nullopt) {
    RunResult result = RunLesson(name, script);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return RowsUpToLastText();
  }
  void WriteBytes(const std::string& file_name, size_t length) {
    std::string text(length, 'R');
    FILE* f = std::fopen(File(file_name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
};

TEST_F(RoundTrip, PackedLessonRunsAndTypesItsLines) {
  Pack("HELLO.PIL");
  EXPECT_EQ(RunDumped("HELLO"),
            (std::vector<std::string>{"Hello from pixrun", "line", "line", "line", "done"}));
}

TEST_F(RoundTrip, LongLoopRunsToItsEndHeadless) {
  // no script: the keyboard is exhausted from the start, which is no Ctrl-C for a loop
  Pack("LOOP.PIL");
  EXPECT_EQ(RunDumped("LOOP"), (std::vector<std::string>{"counted to 500"}));
  EXPECT_EQ(RunDumped("LOOP", "# nothing typed\n"), (std::vector<std::string>{"counted to 500"}));
}

TEST_F(RoundTrip, CtrlCTypedDuringALoopEndsIt) {
  // the loop after the error prompt looks at the keyboard on its jumps and sees Ctrl-C
  Pack("BREAK.PIL");
  std::vector<std::string> rows = RunDumped("BREAK", "key Space\nkey Ctrl-C\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "or press any other key to go on.");
  rows = RunDumped("BREAK", "key Space\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "not reached");
}

TEST_F(RoundTrip, ValuesAndConditionsLesson) {
  Pack("VALUES.PIL");
  EXPECT_EQ(RunDumped("VALUES"),
            (std::vector<std::string>{"slice padded", "x$ is a number", "array ok", "precedence ok",
                                      "remainder ok", "jumped", "one", "continued"}));
}

TEST_F(RoundTrip, ErrorReportGoesOnAfterAKey) {
  Pack("ERRORS.PIL");
  EXPECT_EQ(RunDumped("ERRORS", "key Space\n"),
            (std::vector<std::string>{
                "before", "", "opcode error in following line:", "Q:bad letter",
                "Hold down Ctrl key and type C to end,", "or press any other key to go on.",
                "flag set", "", "error, label gone not found", "after"}));
}

TEST_F(RoundTrip, EndOfScriptAtErrorPromptEndsLikeCtrlC) {
  Pack("ERRORS.PIL");
  std::vector<std::string> rows = RunDumped("ERRORS", "# no keys\n");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "or press any other key to go on.");
}

TEST_F(RoundTrip, UnpackGivesThePlainTextBack) {
  std::string packed = Pack("VALUES.PIL");
  fs::remove(File("VALUES.PIL"));
  RunResult result = Pixpack({"--unpack", packed});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(ReadTextFile(packed), ReadTextFile(LessonSource("VALUES.PIL")));
  EXPECT_EQ(ReadTextFile(File("VALUES.PIL")), ReadTextFile(LessonSource("VALUES.PIL")));
}

TEST_F(RoundTrip, StartMessagesOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, "Missing name\n"},
      {{"ABSENT"}, "Not found\n"},
      {{"HELLO.PIX"}, "Not found\n"},  // the extension is always appended
      {{"HELLO", "1"}, ""},
  };
  Pack("HELLO.PIL");
  for (const Case& c : cases) {
    RunResult result = Pixrun(c.args);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.out) << (c.args.empty() ? "(no name)" : c.args[0]);
  }
}

TEST_F(RoundTrip, ProgramAsLongAsTheByteLimitIsRefused) {
  // size argument 1: 8,191 bytes at most, so a file of 8,191 bytes is too long
  for (auto [length, out] : {std::pair{8191, "Prog too long\n"}, std::pair{8190, ""}}) {
    WriteBytes("BIG.PIL", size_t(length));
    ASSERT_EQ(Pixpack({File("BIG.PIL")}).exit_code, 0);
    RunResult result = Pixrun({"BIG", "1"});
    EXPECT_EQ(result.out, out) << length;
  }
}

class LineEnds : public RoundTrip {
 protected:
  void WriteRaw(const std::string& file_name, const std::string& bytes) {
    FILE* f = std::fopen(File(file_name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

TEST_F(LineEnds, LoneLineFeedsArePackedAsCrLfAndSaidSo) {
  // given a lesson saved with LF alone after its lines (one line already has CR LF)
  WriteRaw("LF.PIL", "T:first\nT:second\r\nT:third\nT:fourth\n");
  RunResult packed = Pixpack({"LF.PIL"});
  ASSERT_EQ(packed.exit_code, 0) << packed.err;
  EXPECT_NE(packed.err.find("3 line ends of LF alone packed as CR LF"), std::string::npos)
      << packed.err;
  // then every line keeps its first character
  EXPECT_EQ(RunDumped("LF"), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  ASSERT_EQ(Pixpack({"--unpack", "LF.PIX"}).exit_code, 0);
  EXPECT_EQ(ReadTextFile(File("LF.PIL")), "T:first\r\nT:second\r\nT:third\r\nT:fourth\r\n");
}

TEST_F(LineEnds, LoneCarriageReturnsArePackedAsCrLfAndTheirLinesCounted) {
  // given a lesson from an old Macintosh editor: CR alone after its lines
  WriteRaw("CR.PIL", "T:first\rT:second\r\nJ:gone\rT:fourth\r");
  RunResult checked = Pixpack({"--check", "CR.PIL"});
  EXPECT_EQ(checked.err,
            "CR.PIL:3: error: J: no line defines the label *gone (pixrun stops with \"label gone "
            "not found\")\n");
  RunResult packed = Pixpack({"CR.PIL"});
  EXPECT_NE(packed.err.find("3 line ends of CR alone packed as CR LF"), std::string::npos)
      << packed.err;
  // then every line keeps its first character
  EXPECT_EQ(RunDumped("CR"), (std::vector<std::string>{"first", "second", "",
                                                       "error, label gone not found", "fourth"}));
}

TEST_F(LineEnds, RawKeepsTheBytesAndCrLfLessonsAreNotMentioned) {
  WriteRaw("LF.PIL", "C:n=5\nT:n is #n\n");
  RunResult packed = Pixpack({"--raw", "LF.PIL"});
  ASSERT_EQ(packed.exit_code, 0) << packed.err;
  // Only the checker speaks: it reads what pixrun reads.
  EXPECT_EQ(packed.err,
            "LF.PIL:2: warning: a line starting with \":\" goes on with a T statement only; "
            "after another statement it is skipped\n");
  ASSERT_EQ(Pixpack({"--unpack", "LF.PIX"}).exit_code, 0);
  EXPECT_EQ(ReadTextFile(File("LF.PIL")), "C:n=5\nT:n is #n\n");
  // the loader drops the two bytes after a line, the lone LF and the second line's "T",
  // and a line that begins with ":" after a C is skipped
  EXPECT_EQ(RunDumped("LF"), (std::vector<std::string>{}));
  ASSERT_EQ(Pixpack({"LF.PIL"}).exit_code, 0);
  EXPECT_EQ(RunDumped("LF"), (std::vector<std::string>{"n is 5"}));

  WritePlain("CRLF.PIL", {"T:ok"});
  packed = Pixpack({"CRLF.PIL"});
  ASSERT_EQ(packed.exit_code, 0) << packed.err;
  EXPECT_EQ(packed.err, "");
}

TEST_F(LineEnds, TextFromAModernEditorIsPackedAsPixrunReadsIt) {
  struct Case {
    const char* what;
    std::string source;
    std::string message;                // a part of pixpack's messages; empty: there are none
    std::optional<std::string> packed;  // the plain text packed, when it is not the source
    std::vector<std::string> rows;      // what the lesson types
  } cases[] = {
      {"a byte-order mark would be read before the first statement letter",
       "\xEF\xBB\xBFT:first\r\nT:second\r\n",
       "UTF-8 byte-order mark dropped (--raw keeps it)",
       "T:first\r\nT:second\r\n",
       {"first", "second"}},
      {"UTF-8 letters become their code page 437 codes",
       "T:ok\r\nT:caf\xC3\xA9 \xC2\xBD\r\nT:\xE2\x88\x9A\xCF\x80\r\n",
       "4 UTF-8 characters on lines 2 and 3 packed as code page 437 (--raw keeps the bytes)",
       "T:ok\r\nT:caf\x82 \xAB\r\nT:\xFB\xE3\r\n",
       {"ok", "café ½", "√π"}},
      {"characters without a code, or only a code that ends a line, keep their bytes",
       "T:ok\r\nT:10 \xE2\x82\xAC\r\nT:\xE2\x98\xBA\r\n",
       "warning: lines 2 and 3: UTF-8 characters with no code page 437 form",
       std::nullopt,
       {"ok", "10 Γé¼", "Γÿ║"}},
      {"a code page 437 text is no UTF-8 and stays as it is",
       "T:caf\x82 \xC9\xCD\xBB\r\n",
       "",
       std::nullopt,
       {"café ╔═╗"}},
      {"a TAB cuts a line: the letter after it is lost, the rest a line of its own",
       "T:one\tT:two\r\nT:plain\r\nT:three\tX\r\nT:four\r\n",
       "warning: lines 1 and 3: a TAB ends the line for pixrun",
       std::nullopt,
       {"one", "two", "plain", "three", "four"}},
      {"a TAB in front of the first line takes its statement letter",
       "\tT:lost\r\nT:kept\r\n",
       "warning: line 1: a TAB ends the line",
       std::nullopt,
       {"kept"}},
      {"TABs after a line's text, or indenting a later line, change nothing",
       "T:one\t \t\r\n\t\tT:two\r\n",
       "",
       std::nullopt,
       {"one", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw("EDITOR.PIL", c.source);
    RunResult packed = Pixpack({"EDITOR.PIL"});
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    if (c.message.empty()) {
      EXPECT_EQ(packed.err, "");
    } else {
      EXPECT_NE(packed.err.find(c.message), std::string::npos) << packed.err;
    }
    EXPECT_EQ(RunDumped("EDITOR"), c.rows);
    fs::remove(File("EDITOR.PIL"));
    ASSERT_EQ(Pixpack({"--unpack", "EDITOR.PIX"}).exit_code, 0);
    EXPECT_EQ(ReadTextFile(File("EDITOR.PIL")), c.packed.value_or(c.source));

    // --raw packs the bytes as they are and only warns
    WriteRaw("EDITOR.PIL", c.source);
    packed = Pixpack({"--raw", "EDITOR.PIL"});
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    EXPECT_EQ(packed.err.find("UTF-8"), std::string::npos) << packed.err;
    EXPECT_EQ(packed.err.find("TAB") != std::string::npos,
              c.message.find("TAB") != std::string::npos)
        << packed.err;
    fs::remove(File("EDITOR.PIL"));
    ASSERT_EQ(Pixpack({"--unpack", "EDITOR.PIX"}).exit_code, 0);
    EXPECT_EQ(ReadTextFile(File("EDITOR.PIL")), c.source);
    fs::remove(File("EDITOR.PIL"));
  }
}

TEST_F(LineEnds, AByteOrderMarkAloneIsAnEmptyLesson) {
  WriteRaw("MARK.PIL", "\xEF\xBB\xBF");
  RunResult packed = Pixpack({"MARK.PIL"});
  EXPECT_EQ(packed.exit_code, 1);
  EXPECT_NE(packed.err.find("is empty"), std::string::npos) << packed.err;
  EXPECT_FALSE(fs::exists(File("MARK.PIX")));
}

using PixpackArguments = PixrunScenario;

TEST_F(PixpackArguments, AnEmptyLessonIsRefusedAndLeavesNothing) {
  for (const char* file : {"EMPTY.PIL", "EMPTY.PIX"}) {
    FILE* f = std::fopen(File(file).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    RunResult result =
        Pixpack(std::string(file).ends_with(".PIX") ? std::vector<std::string>{"--unpack", file}
                                                    : std::vector<std::string>{file});
    EXPECT_EQ(result.exit_code, 1) << file;
    EXPECT_NE(result.err.find("is empty"), std::string::npos) << result.err;
    fs::remove(File(file));
    // nothing was written: no output, no temporary
    for (const auto& entry : fs::directory_iterator(Dir()))
      ADD_FAILURE() << file << " left " << entry.path().filename();
  }
}

TEST_F(PixpackArguments, RefusesBadArguments) {
  EXPECT_NE(Pixpack({}).exit_code, 0);
  EXPECT_NE(Pixpack({File("MISSING.PIL")}).exit_code, 0);
  // a text as long as the largest program area could never be loaded
  for (auto [length, packs] : {std::pair{65535, false}, std::pair{65534, true}}) {
    std::string text(size_t(length), 'R');
    FILE* f = std::fopen(File("HUGE.PIL").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    RunResult result = Pixpack({File("HUGE.PIL")});
    EXPECT_EQ(result.exit_code == 0, packs) << length << ": " << result.err;
    EXPECT_EQ(fs::exists(File("HUGE.PIX")), packs) << length;
  }
}

TEST_F(PixpackArguments, UnpackingKeepsASourceEditedSinceThePacking) {
  WriteLesson("EDIT", {"T:packed"});
  WritePlain("EDIT.PIL", {"T:edited since"});
  RunResult result = Pixpack({"--unpack", "EDIT.PIX"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("EDIT.PIL exists"), std::string::npos) << result.err;
  EXPECT_EQ(ReadTextFile(File("EDIT.PIL")), "T:edited since\r\n");
  // once the source is moved away, or when it packs to the lesson, it is unpacked
  fs::rename(File("EDIT.PIL"), File("EDIT.OLD"));
  ASSERT_EQ(Pixpack({"--unpack", "EDIT.PIX"}).exit_code, 0);
  ASSERT_EQ(Pixpack({"--unpack", "EDIT.PIX"}).exit_code, 0);
  EXPECT_EQ(ReadTextFile(File("EDIT.PIL")), "T:packed\r\n");
}

TEST_F(PixpackArguments, LessonsAreFoundWhateverTheCaseOfTheirNames) {
  // given a lesson packed as MIXED.PIX with its source moved away
  WriteLesson("MIXED", {"T:packed"});
  fs::remove(File("MIXED.PIL"));
  // when it is unpacked by a name of another case, as pixrun would find it
  RunResult result = Pixpack({"--unpack", "mixed.pix"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadTextFile(File("MIXED.PIL")), "T:packed\r\n");
  // a source of another case is the source: it is kept when it holds another text ...
  fs::rename(File("MIXED.PIL"), File("mixed.pil"));
  WritePlain("mixed.pil", {"T:edited"});
  result = Pixpack({"--unpack", "MIXED.PIX"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("mixed.pil exists"), std::string::npos) << result.err;
  // ... and packing it writes over MIXED.PIX, so no stale copy is left for pixrun to find
  ASSERT_EQ(Pixpack({"Mixed.Pil"}).exit_code, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Dir()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"MIXED.PIX", "mixed.pil"}));
  RunResult run = RunLesson("mixed");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(RowsUpToLastText(), (std::vector<std::string>{"edited"}));
}

}  // namespace
}  // namespace scenario
