// A program's lines as the line loop fetches them, with the line numbers an editor shows
// (counted from 1, one more at every LF), so that what a run or a check says about a line
// offset can name the source line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixrun {

class Interpreter;

struct FetchedLine {
  uint32_t offset = 0;  // line offset in the program area
  int length = 0;       // characters up to the first below 32, at most kLineMax
  int editor_line = 1;
  // Longer than the loader takes: it keeps kLineMax characters, drops the next two and
  // reads the rest as a line of its own.
  bool cut = false;
};

class SourceLines {
 public:
  explicit SourceLines(std::span<const uint8_t> text);

  const std::vector<FetchedLine>& lines() const { return lines_; }
  std::string_view Text(const FetchedLine& line) const {
    return {reinterpret_cast<const char*>(text_.data()) + line.offset, size_t(line.length)};
  }
  // The index in lines() of the line at `offset`, or -1 when no fetched line starts there.
  int IndexAt(uint32_t offset) const;

 private:
  std::span<const uint8_t> text_;
  std::vector<FetchedLine> lines_;
};

// The editor's line number of the byte at `offset` of `text`.
int EditorLineAt(std::span<const uint8_t> text, uint32_t offset);

// The line the interpreter is at, as its author wrote it: the line buffer with the label
// and variable tokens that runs write into the program put back as their names.
std::string ReadableCurrentLine(Interpreter& interpreter);

// Whether a label search that found nothing was the one an L started for the label it
// named: it began before any line of the program L loaded was fetched, so its "line"
// is no line of that program.
bool SearchedForAChainedLabel(Interpreter& interpreter, uint32_t jump_line);

// "LESSON.PIL" for a program loaded as DIR/LESSON.PIX, LESSON.PIL or LESSON ("lesson.pil"
// for lesson.pix or lesson.pil): the source whose lines a run's line numbers count
// (packing keeps them).
std::string SourceNameOf(const std::string& program_name);

}  // namespace pixrun
