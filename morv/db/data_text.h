// The text of a population file. Two layouts: morv's own plain text (one case per line,
// fields separated by spaces, no header line) and delimited text as spreadsheets save it
// (comma, semicolon or tab between fields, fields in double quotes, a first line of
// names). A file is read in morv's layout unless a delimited reading plainly fits it
// better (DetectLayout), so a file that morv's layout reads imports as it always did.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

inline constexpr size_t kMaxLineLength = 255;  // the rest of a longer line is skipped
// The longest record of delimited text (quoted line breaks included); a longer one is
// refused, so a quote that never closes cannot take the whole file into memory.
inline constexpr size_t kMaxRecordLength = 65536;

// Splits a data file into its lines: LF or CR LF ends a line, a final line without an
// end counts, a Ctrl-Z ends the text (as on DOS), and each line keeps at most its first
// 255 characters.
std::vector<std::string> SplitDataLines(std::string_view text);

// The same rules on an open file, one line at a time, so that a file of any size is read
// with one line in memory; `max_length` characters of a line are kept.
class DataLineReader {
 public:
  explicit DataLineReader(std::FILE* file, size_t max_length = kMaxLineLength)
      : file_(file), max_length_(max_length) {}
  // The next line; false at the end of the text or on a read error (see failed()).
  bool Next(std::string& line);
  bool failed() const;
  // The last line was longer than what is kept.
  bool cut() const { return cut_; }
  // ... and the cut fell inside a field of the plain layout, whose kept part would read as
  // another value.
  bool cut_inside_field() const { return cut_inside_field_; }

 private:
  std::FILE* file_;
  size_t max_length_;
  bool ended_ = false;
  bool cut_ = false;
  bool cut_inside_field_ = false;
};

// The fields of a line of the plain layout: runs of characters other than the space
// (code 32). A tab is not a separator.
std::vector<std::string_view> SplitFields(std::string_view line);

// A field that reads as a decimal number: optional sign, digits with an optional decimal
// point and fraction ("5", "5.", ".5", "5.25"), optionally an exponent (E or e, optional
// sign, digits). Anything else (".", "NA", "12,5", "1e") gives nothing and counts as a
// missing value; so does a number too large for a 4-byte real below the missing-value
// mark. The number is given as read; the value file stores it as a 4-byte real.
std::optional<double> ParseDataNumber(std::string_view field);

// How a file lays out its values.
struct TextLayout {
  enum class Kind { kPlain, kDelimited };
  Kind kind = Kind::kPlain;
  char delimiter = ' ';        // ',', ';' or '\t' when delimited
  bool decimal_comma = false;  // semicolons between fields: "12,5" is 12.5 too
  bool names_line = false;     // the first line holds names and no number (out of quotes)
  bool operator==(const TextLayout&) const = default;
};

// A field of delimited text as a number: ParseDataNumber, with a decimal comma in place
// of the point where the layout has one.
std::optional<double> ParseFieldNumber(std::string_view field, bool decimal_comma);

// The fields of one record of delimited text: split at the delimiter outside double
// quotes; a quoted field loses its quotes and "" in it stands for one quote; blanks
// (spaces, tabs) around a field are dropped.
// `quoted`, when given, tells for each field whether it was in quotes.
std::vector<std::string> SplitDelimited(std::string_view record, char delimiter,
                                        std::vector<bool>* quoted = nullptr);
// True when the record ends inside a quoted field: the line break belongs to the field
// and the record goes on on the next line.
bool EndsInsideQuotes(std::string_view record, char delimiter);

// Chooses the reading of a file from its first lines (as read, up to kMaxRecordLength
// characters each). Delimited text with a delimiter of the first line, when that
// reading finds more numbers in the sample than the plain layout does (counting the lines
// with as many fields as the first); a file named .csv or .tsv (`named_delimited`) is delimited
// already when it finds as many (the plain reading's first line not counted). A delimited reading
// whose fields are numbers separated by blanks is not taken: those blanks separate the values.
// Tab-separated text has decimal commas when they find more numbers, unless a field has
// a decimal point or could be thousands ("1,234").
TextLayout DetectLayout(std::span<const std::string> first_lines, bool named_delimited);

// True when the file name ends in .csv or .tsv (any case).
bool NamedDelimited(std::string_view path);

// A column's name from a line of names: UTF-8 text, or where it is not valid UTF-8
// Windows-1252 (as older spreadsheets save), in code page 437; a character that code
// page lacks becomes '?', control characters are dropped, and the name is cut to
// `capacity` characters.
std::string ColumnName(std::string_view field, size_t capacity);

// The UTF-8 byte-order mark some programs put at the start of a text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace morv
