// A program's lines as the loader fetches them, the editor's line numbers, and the
// current line as its author wrote it once a run has put tokens into it.
#include "pixrun/authoring/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pixrun/core/recording_console.h"

namespace pixrun {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(SourceLines, AreTheLinesTheLoaderFetchesWithTheEditorsNumbers) {
  std::string long_line(kLineMax, 'x');
  std::vector<uint8_t> text = Bytes("T:a\r\n\r\n\r\nT:b\n?C:c\r\n" + long_line + "yzT:rest\r\n");
  SourceLines lines(text);
  std::vector<std::string> texts;
  std::vector<int> numbers;
  for (const FetchedLine& line : lines.lines()) {
    texts.emplace_back(lines.Text(line));
    numbers.push_back(line.editor_line);
  }
  // A lone LF takes the character after it along; a line longer than the loader's is cut
  // and two characters are dropped.
  EXPECT_EQ(texts, (std::vector<std::string>{"T:a", "T:b", "C:c", long_line, "T:rest"}));
  EXPECT_EQ(numbers, (std::vector<int>{1, 4, 5, 6, 6}));
  EXPECT_TRUE(lines.lines()[3].cut);
  EXPECT_FALSE(lines.lines()[0].cut);
  EXPECT_EQ(lines.IndexAt(lines.lines()[2].offset), 2);
  EXPECT_EQ(lines.IndexAt(1), -1);
  EXPECT_EQ(EditorLineAt(text, lines.lines()[1].offset), 4);
}

TEST(SourceNames, AreTheSourceOfTheProgram) {
  EXPECT_EQ(SourceNameOf("/lessons/SAMPLING.PIX"), "SAMPLING.PIL");
  EXPECT_EQ(SourceNameOf("next.PIL"), "next.PIL");
  EXPECT_EQ(SourceNameOf("dir.d/LESSON"), "LESSON.PIL");
  // The extension's case is kept, as pixpack keeps it.
  EXPECT_EQ(SourceNameOf("b.pil"), "b.pil");
  EXPECT_EQ(SourceNameOf("dir/quiz.pix"), "quiz.pil");
}

class Lines : public ReportWatcher {
 public:
  void ErrorReported(Interpreter& interpreter, const char*) override {
    seen.push_back(ReadableCurrentLine(interpreter));
  }
  void LabelNotFound(Interpreter&, const char*, uint32_t) override {}
  std::vector<std::string> seen;
};

TEST(CurrentLine, ReadsAsWrittenAfterTheRunHasTokenisedIt) {
  // The second pass fetches the line with its names turned into tokens.
  testing::LessonRun run("C:count=0\r\n*top C:count=count+1;yy=(1\r\nJ(count<2):top\r\n",
                         {' ', ' '});
  Lines lines;
  run.interpreter.WatchReports(&lines);
  run.Run();
  EXPECT_EQ(lines.seen,
            (std::vector<std::string>{"*top C:count=count+1;yy=(1", "*top C:count=count+1;yy=(1"}));
}

}  // namespace
}  // namespace pixrun
