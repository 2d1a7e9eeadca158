#include "morv/db/data_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "morv/base/numbers.h"

namespace morv {

namespace {

// One line from a source of characters (next() gives a byte 0..255, or -1 at the end).
// False when the text has ended before the line began. `cut_inside_field` tells whether
// the line was longer than what is kept and the cut fell inside a field.
template <typename Next>
bool ReadLine(Next next, bool& ended, std::string& line, bool& cut_inside_field) {
  line.clear();
  cut_inside_field = false;
  if (ended) return false;
  bool any = false;
  size_t length = 0;  // characters of the line, also those beyond what is kept
  char last = 0;
  for (;;) {
    int c = next();
    if (c < 0 || c == 0x1A) {  // the end of the text, or a Ctrl-Z (as on DOS)
      ended = true;
      if (!any) return false;
      break;
    }
    any = true;
    if (c == '\n') break;
    // One character more than is kept, to see whether the line ends in CR LF.
    if (line.size() <= kMaxLineLength) line.push_back(static_cast<char>(c));
    last = static_cast<char>(c);
    ++length;
  }
  if (length > 0 && last == '\r' && length == line.size()) line.pop_back();
  if (line.size() > kMaxLineLength) {
    // The character after the kept ones shows whether a field goes on past the cut.
    cut_inside_field = line[kMaxLineLength - 1] != ' ' && line[kMaxLineLength] != ' ';
    line.resize(kMaxLineLength);
  }
  return true;
}

}  // namespace

bool DataLineReader::Next(std::string& line) {
  return ReadLine([this] { return getc_unlocked(file_); }, ended_, line, cut_inside_field_);
}

bool DataLineReader::failed() const {
  return std::ferror(file_) != 0;
}

std::vector<std::string> SplitDataLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  bool ended = false;
  bool cut = false;
  auto next = [&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; };
  for (std::string line; ReadLine(next, ended, line, cut);) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Advances over a run of digits; false when there is none.
bool Digits(std::string_view text, size_t& i) {
  size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i > start;
}

}  // namespace

std::optional<float> ParseDataNumber(std::string_view field) {
  size_t i = 0;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  // The mantissa needs a digit on one side of the point at least: "5." and ".5" are
  // numbers, a lone "." is not.
  bool whole_digits = Digits(field, i);
  bool fraction_digits = false;
  if (i < field.size() && field[i] == '.') {
    ++i;
    fraction_digits = Digits(field, i);
  }
  if (!whole_digits && !fraction_digits) return std::nullopt;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    if (!Digits(field, i)) return std::nullopt;
  }
  if (i != field.size()) return std::nullopt;
  std::string text(field);
  float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
  if (!std::isfinite(value) || std::fabs(value) >= MissingValue) return std::nullopt;
  return value;
}

}  // namespace morv
