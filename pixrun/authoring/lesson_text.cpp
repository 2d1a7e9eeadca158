#include "pixrun/authoring/lesson_text.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "host/cp437.h"
#include "pixrun/core/line_loop.h"

namespace pixrun {
namespace {

// Counts the lines of a text up to an offset, for offsets that only grow.
class LineCounter {
 public:
  explicit LineCounter(const std::vector<uint8_t>& text) : text_(text) {}
  int LineAt(size_t offset) {
    for (; counted_to_ < offset && counted_to_ < text_.size(); ++counted_to_) {
      if (text_[counted_to_] == '\n') ++line_;
    }
    return line_;
  }

 private:
  const std::vector<uint8_t>& text_;
  size_t counted_to_ = 0;
  int line_ = 1;
};

// Appends a line once, however many finds stand on it.
void Note(std::vector<int>& lines, int line) {
  if (lines.empty() || lines.back() != line) lines.push_back(line);
}

// Editors write the mark in front of UTF-8; pixrun would read it as three characters
// before the first statement letter.
bool DropByteOrderMark(std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
  if (bytes.size() < 3 || !std::equal(kMark, kMark + 3, bytes.begin())) return false;
  bytes.erase(bytes.begin(), bytes.begin() + 3);
  return true;
}

// LF alone and CR alone become CR LF: pixrun would drop the character after either.
// Returns how many of each were changed.
std::pair<int, int> LoneLineEndsToCrLf(std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + bytes.size() / 16);
  int line_feeds = 0;
  int carriage_returns = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      out.push_back('\r');
      ++line_feeds;
    }
    out.push_back(bytes[i]);
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      out.push_back('\n');
      ++carriage_returns;
    }
  }
  if (line_feeds + carriage_returns > 0) bytes = std::move(out);
  return {line_feeds, carriage_returns};
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A text with bytes of the upper half that are all valid UTF-8 was written as UTF-8. One
// written in code page 437 almost never is: its letters with accents (0x80 to 0xA8) stand
// where UTF-8 has only the second byte of a character.
bool IsUtf8BeyondAscii(const std::vector<uint8_t>& bytes) {
  bool beyond_ascii = false;
  for (std::string_view rest = AsText(bytes); !rest.empty();) {
    std::optional<char32_t> c = host::NextUtf8(rest);
    if (!c) return false;
    beyond_ascii = beyond_ascii || *c >= 0x80;
  }
  return beyond_ascii;
}

// Each character beyond ASCII becomes its code page 437 code. The PC's codes below 32
// show pictures on the screen but end a line in a lesson, so a character that needs one
// (and one the PC has no code for) keeps its UTF-8 bytes.
void Utf8ToCp437(std::vector<uint8_t>& bytes, TextNotes& notes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  LineCounter lines(bytes);
  const std::string_view text = AsText(bytes);
  for (std::string_view rest = text; !rest.empty();) {
    size_t offset = text.size() - rest.size();
    char32_t c = *host::NextUtf8(rest);
    size_t length = text.size() - rest.size() - offset;
    std::optional<uint8_t> code = host::Cp437FromUnicode(c);
    if (c < 0x80) {
      out.push_back(uint8_t(c));
    } else if (code && *code >= 32) {
      out.push_back(*code);
      ++notes.utf8_to_cp437;
      Note(notes.utf8_to_cp437_lines, lines.LineAt(offset));
    } else {
      out.insert(out.end(), bytes.begin() + offset, bytes.begin() + offset + length);
      Note(notes.utf8_without_cp437_lines, lines.LineAt(offset));
    }
  }
  bytes = std::move(out);
}

// A TAB that ends a line as pixrun fetches it, with more than blanks after it on the
// editor's line: the byte after it is skipped and the rest is fetched as a line of its
// own. A TAB inside the control bytes between two lines (indenting the second) is skipped
// with them and changes nothing.
std::vector<int> LinesCutByTabs(const std::vector<uint8_t>& text) {
  std::vector<int> cut;
  LineCounter lines(text);
  const size_t n = text.size();
  const auto text_follows = [&](size_t tab) {
    for (size_t i = tab + 1; i < n && text[i] != '\r' && text[i] != '\n'; ++i) {
      if (text[i] != ' ' && text[i] != '\t') return true;
    }
    return false;
  };
  for (size_t start = 0; start < n;) {
    size_t end = start;
    while (end < n && end - start < size_t(kLineMax) && text[end] >= 32) ++end;
    if (end < n && text[end] == '\t' && text_follows(end)) Note(cut, lines.LineAt(end));
    start = end + 2;
    while (start < n && text[start] < 32) ++start;
  }
  return cut;
}

}  // namespace

TextNotes PrepareLessonText(std::vector<uint8_t>& bytes, bool raw) {
  TextNotes notes;
  if (!raw) {
    notes.byte_order_mark_dropped = DropByteOrderMark(bytes);
    std::tie(notes.line_feeds_to_crlf, notes.carriage_returns_to_crlf) = LoneLineEndsToCrLf(bytes);
    if (IsUtf8BeyondAscii(bytes)) Utf8ToCp437(bytes, notes);
  }
  notes.cutting_tab_lines = LinesCutByTabs(bytes);
  return notes;
}

}  // namespace pixrun
