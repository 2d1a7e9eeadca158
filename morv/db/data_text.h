// The plain-text population file: one case per line, fields separated by spaces.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

inline constexpr size_t kMaxLineLength = 255;  // the rest of a longer line is skipped

// Splits a data file into its lines: LF or CR LF ends a line, a final line without an
// end counts, a Ctrl-Z ends the text (as on DOS), and each line keeps at most its first
// 255 characters.
std::vector<std::string> SplitDataLines(std::string_view text);

// The same rules on an open file, one line at a time, so that a file of any size is read
// with one line in memory.
class DataLineReader {
 public:
  explicit DataLineReader(std::FILE* file) : file_(file) {}
  // The next line; false at the end of the text or on a read error (see failed()).
  bool Next(std::string& line);
  bool failed() const;
  // The last line was longer than 255 characters and the cut fell inside a field, whose
  // kept part would read as another value.
  bool cut_inside_field() const { return cut_inside_field_; }

 private:
  std::FILE* file_;
  bool ended_ = false;
  bool cut_inside_field_ = false;
};

// The fields of a line: runs of characters other than the space (code 32). A tab is not
// a separator.
std::vector<std::string_view> SplitFields(std::string_view line);

// A field that reads as a decimal number: optional sign, digits with an optional decimal
// point and fraction ("5", "5.", ".5", "5.25"), optionally an exponent (E or e, optional
// sign, digits). Anything else (".", "NA", "12,5", "1e") gives nothing and counts as a
// missing value; so does a number too large for a 4-byte real below the missing-value
// mark.
std::optional<float> ParseDataNumber(std::string_view field);

}  // namespace morv
