#include "pixrun/authoring/source_lines.h"

#include <algorithm>

#include "pixrun/core/line_loop.h"

namespace pixrun {
namespace {

// What a run writes into the program in place of names it has looked up: a mark, the
// entry number + 32, and fill bytes up to the name's length (variables only).
constexpr uint8_t kVariableToken = 0xFA;
constexpr uint8_t kTokenFill = 0xFB;

}  // namespace

SourceLines::SourceLines(std::span<const uint8_t> text) : text_(text) {
  const size_t n = text.size();
  int editor_line = 1;
  size_t counted_to = 0;
  for (size_t start = 0; start < n;) {
    for (; counted_to < start; ++counted_to) {
      if (text[counted_to] == '\n') ++editor_line;
    }
    size_t end = start;
    while (end < n && end - start < size_t(kLineMax) && text[end] >= 32) ++end;
    FetchedLine line;
    line.offset = uint32_t(start);
    line.length = int(end - start);
    line.editor_line = editor_line;
    line.cut = end - start == size_t(kLineMax) && end < n && text[end] >= 32;
    lines_.push_back(line);
    start = end + 2;
    while (start < n && text[start] < 32) ++start;
  }
}

int SourceLines::IndexAt(uint32_t offset) const {
  auto it = std::lower_bound(lines_.begin(), lines_.end(), offset,
                             [](const FetchedLine& line, uint32_t at) { return line.offset < at; });
  if (it == lines_.end() || it->offset != offset) return -1;
  return int(it - lines_.begin());
}

int EditorLineAt(std::span<const uint8_t> text, uint32_t offset) {
  size_t end = std::min<size_t>(offset, text.size());
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), uint8_t('\n')));
}

std::string ReadableCurrentLine(Interpreter& interpreter) {
  const uint8_t* line = interpreter.line_buffer();
  const LabelTable& labels = interpreter.labels();
  const VariableTable& variables = interpreter.values().variables;
  std::string text;
  for (int i = 0; line[i] != 0; ++i) {
    uint8_t c = line[i];
    int entry = line[i + 1] - 32;
    if (c == kLabelToken && entry >= 0 && entry < labels.Count()) {
      text += labels[entry].name.data();
      ++i;
    } else if (c == kVariableToken && entry >= 0 && entry < variables.Count()) {
      text += variables[entry].name.data();
      ++i;
      while (line[i + 1] == kTokenFill) ++i;
    } else {
      text.push_back(char(c));
    }
  }
  return text;
}

bool SearchedForAChainedLabel(Interpreter& interpreter, uint32_t jump_line) {
  // Any line fetched leaves the next line beyond it, so only a search begun by the load
  // resumes at the program's start.
  return interpreter.program_loads() > 1 && jump_line == 0 &&
         interpreter.run_state().saved_next_line == 0;
}

std::string SourceNameOf(const std::string& program_name) {
  size_t slash = program_name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? program_name : program_name.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot == std::string::npos) return base + ".PIL";
  // pixpack keeps the case of the extension: lesson.pil packs to lesson.pix.
  bool lower_case = dot + 1 < base.size() && base[dot + 1] >= 'a' && base[dot + 1] <= 'z';
  return base.substr(0, dot) + (lower_case ? ".pil" : ".PIL");
}

}  // namespace pixrun
