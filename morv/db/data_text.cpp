#include "morv/db/data_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "morv/base/numbers.h"

namespace morv {

std::vector<std::string> SplitDataLines(std::string_view text) {
  size_t end_of_text = text.find('\x1A');
  if (end_of_text != std::string_view::npos) text = text.substr(0, end_of_text);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line =
        text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kMaxLineLength));
    start = next;
  }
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
