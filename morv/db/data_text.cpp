#include "morv/db/data_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "host/cp437.h"
#include "morv/base/numbers.h"

namespace morv {

namespace {

// One line from a source of characters (next() gives a byte 0..255, or -1 at the end),
// keeping `max_length` characters. False when the text has ended before the line began.
// `cut` tells whether the line was longer, `cut_inside_field` whether the cut fell
// inside a field of the plain layout.
template <typename Next>
bool ReadLine(Next next, size_t max_length, bool& ended, std::string& line, bool& cut,
              bool& cut_inside_field) {
  line.clear();
  cut = false;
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
    if (line.size() <= max_length) line.push_back(static_cast<char>(c));
    last = static_cast<char>(c);
    ++length;
  }
  if (length > 0 && last == '\r' && length == line.size()) line.pop_back();
  if (line.size() > max_length) {
    cut = true;
    // The character after the kept ones shows whether a field goes on past the cut.
    cut_inside_field = line[max_length - 1] != ' ' && line[max_length] != ' ';
    line.resize(max_length);
  }
  return true;
}

}  // namespace

bool DataLineReader::Next(std::string& line) {
  return ReadLine([this] { return getc_unlocked(file_); }, max_length_, ended_, line, cut_,
                  cut_inside_field_);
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
  bool cut_inside = false;
  for (std::string line; ReadLine(next, kMaxLineLength, ended, line, cut, cut_inside);) {
    lines.push_back(line);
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

std::optional<double> ParseDataNumber(std::string_view field) {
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
  const double value = std::strtod(text.c_str(), nullptr);
  const float stored = static_cast<float>(value);
  if (!std::isfinite(stored) || std::fabs(stored) >= MissingValue) return std::nullopt;
  return value;
}

std::optional<double> ParseFieldNumber(std::string_view field, bool decimal_comma) {
  if (!decimal_comma || field.find(',') == std::string_view::npos) return ParseDataNumber(field);
  // One comma and no point: "12,5" is 12.5 ("1.234,5" with a thousands point is not read).
  if (field.find('.') != std::string_view::npos) return std::nullopt;
  std::string text(field);
  const size_t comma = text.find(',');
  if (text.find(',', comma + 1) != std::string::npos) return std::nullopt;
  text[comma] = '.';
  return ParseDataNumber(text);
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> SplitDelimited(std::string_view record, char delimiter,
                                        std::vector<bool>* quoted_fields) {
  std::vector<std::string> fields;
  if (quoted_fields != nullptr) quoted_fields->clear();
  std::string field;
  bool quoted = false;      // inside a quoted part
  bool was_quoted = false;  // the field had quotes: its blanks are its own
  size_t i = 0;
  auto finish = [&] {
    fields.push_back(was_quoted ? field : std::string(Trimmed(field)));
    if (quoted_fields != nullptr) quoted_fields->push_back(was_quoted);
    field.clear();
    was_quoted = false;
  };
  while (i < record.size()) {
    const char c = record[i++];
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i < record.size() && record[i] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == delimiter) {
      finish();
    } else if (c == '"' && Trimmed(field).empty()) {
      // A quote opens a field only at its start (after blanks): 5" is a plain field.
      field.clear();
      quoted = true;
      was_quoted = true;
    } else if (!(was_quoted && IsBlank(c))) {
      field.push_back(c);
    }
  }
  finish();
  return fields;
}

bool EndsInsideQuotes(std::string_view record, char delimiter) {
  bool quoted = false;
  bool at_field_start = true;
  for (size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < record.size() && record[i + 1] == '"') {
          ++i;
        } else {
          quoted = false;
        }
      }
    } else if (c == '"' && at_field_start) {
      quoted = true;
      at_field_start = false;
    } else if (c == delimiter) {
      at_field_start = true;
    } else if (!IsBlank(c)) {
      at_field_start = false;
    }
  }
  return quoted;
}

namespace {

// How one reading of the sample fares.
struct Reading {
  bool usable = false;
  int numbers = 0;  // numeric fields in the sample
};

Reading PlainReading(std::span<const std::string> lines) {
  Reading reading{true, 0};
  for (const std::string& line : lines) {
    const std::string_view kept = std::string_view(line).substr(0, kMaxLineLength);
    for (std::string_view field : SplitFields(kept))
      reading.numbers += ParseDataNumber(field) ? 1 : 0;
  }
  return reading;
}

// A field such as "5 2": numbers with blanks between them, which a delimited reading
// makes of a file whose values the blanks separate.
bool HoldsSeveralNumbers(std::string_view field) {
  std::string spaced(field);
  for (char& c : spaced) c = c == '\t' ? ' ' : c;
  const std::vector<std::string_view> parts = SplitFields(spaced);
  if (parts.size() < 2) return false;
  for (std::string_view part : parts) {
    if (!ParseDataNumber(part)) return false;
  }
  return true;
}

// The delimited reading of the sample: the numbers on the lines with as many fields as
// the first; `need_delimiter`: the first line must hold the delimiter.
Reading DelimitedReading(std::span<const std::string> lines, char delimiter, bool decimal_comma,
                         bool need_delimiter) {
  Reading reading;
  size_t fields_per_line = 0;
  bool first = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string record = lines[i];
    if (i == 0 && record.starts_with(kUtf8ByteOrderMark))
      record.erase(0, kUtf8ByteOrderMark.size());
    // A quoted field may hold line breaks; a record the sample cuts off ends it.
    while (EndsInsideQuotes(record, delimiter) && i + 1 < lines.size()) record += "\n" + lines[++i];
    if (EndsInsideQuotes(record, delimiter)) break;
    if (Trimmed(record).empty()) continue;
    const std::vector<std::string> fields = SplitDelimited(record, delimiter);
    if (first) {
      if (need_delimiter && fields.size() < 2) return reading;
      fields_per_line = fields.size();
      first = false;
    } else if (fields.size() != fields_per_line) {
      continue;  // a ragged line: the import will say which one
    }
    for (const std::string& field : fields) {
      if (ParseFieldNumber(field, decimal_comma)) {
        ++reading.numbers;
      } else if (HoldsSeveralNumbers(field)) {
        return reading;
      }
    }
  }
  reading.usable = !first;
  return reading;
}

// A field such as "1,234" or "-12,345,678": digits grouped in threes by commas, which
// may as well be thousands as a decimal comma.
bool LooksLikeThousands(std::string_view field) {
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
  const size_t first_comma = field.find(',');
  if (first_comma == std::string_view::npos || first_comma == 0 || first_comma > 3) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    const bool comma_place = i >= first_comma && (i - first_comma) % 4 == 0;
    if (comma_place ? field[i] != ',' : !IsDigit(field[i])) return false;
  }
  return (field.size() - first_comma) % 4 == 0;
}

// True when a field of the sample, split at tabs, has a decimal point or looks like
// thousands: then a comma is no decimal comma.
bool RulesOutDecimalCommas(std::span<const std::string> lines) {
  for (const std::string& line : lines) {
    for (const std::string& field : SplitDelimited(line, '\t')) {
      if (LooksLikeThousands(field)) return true;
      if (field.find('.') != std::string::npos && ParseDataNumber(field)) return true;
    }
  }
  return false;
}

// How the numbers of a line are written: out of quotes, all in quotes, or none there.
enum class Numbers { kNone, kQuoted, kBare };

Numbers NumbersOf(std::string_view line, char delimiter, bool decimal_comma) {
  if (line.starts_with(kUtf8ByteOrderMark)) line.remove_prefix(3);
  std::vector<bool> quoted;
  const std::vector<std::string> fields = SplitDelimited(line, delimiter, &quoted);
  Numbers numbers = Numbers::kNone;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!ParseFieldNumber(fields[i], decimal_comma)) continue;
    if (!quoted[i]) return Numbers::kBare;
    numbers = Numbers::kQuoted;
  }
  return numbers;
}

// The first line names the columns when it holds no number, or only numbers in quotes
// ("1990") above lines whose numbers are not quoted (a program that quotes every field
// quotes its numbers on every line).
bool IsNamesLine(std::string_view first, std::string_view second, char delimiter,
                 bool decimal_comma) {
  switch (NumbersOf(first, delimiter, decimal_comma)) {
    case Numbers::kNone:
      return true;
    case Numbers::kQuoted:
      return NumbersOf(second, delimiter, decimal_comma) == Numbers::kBare;
    case Numbers::kBare:
      break;
  }
  return false;
}

}  // namespace

TextLayout DetectLayout(std::span<const std::string> first_lines, bool named_delimited) {
  // In a file named as delimited text the first line may be names ("Variable 1"), whose
  // words the plain layout would take for values.
  const Reading plain =
      PlainReading(named_delimited && !first_lines.empty() ? first_lines.subspan(1) : first_lines);
  TextLayout best;
  Reading best_reading;
  // Tabs first: a tab-separated file may hold commas in its texts.
  for (char delimiter : {'\t', ';', ','}) {
    bool decimal_comma = delimiter == ';';
    Reading reading = DelimitedReading(first_lines, delimiter, decimal_comma, true);
    if (delimiter == '\t' && !RulesOutDecimalCommas(first_lines)) {
      // Spreadsheets where the decimal point is a comma save tab-separated text with it.
      const Reading with_commas = DelimitedReading(first_lines, delimiter, true, true);
      if (with_commas.usable && with_commas.numbers > reading.numbers) {
        reading = with_commas;
        decimal_comma = true;
      }
    }
    if (reading.usable && (!best_reading.usable || reading.numbers > best_reading.numbers)) {
      best_reading = reading;
      best = TextLayout{TextLayout::Kind::kDelimited, delimiter, decimal_comma, false};
    }
  }
  if (named_delimited && best.kind == TextLayout::Kind::kPlain) {
    // One column: a spreadsheet's file without a delimiter anywhere.
    const Reading reading = DelimitedReading(first_lines, ',', false, false);
    if (reading.usable) {
      best_reading = reading;
      best = TextLayout{TextLayout::Kind::kDelimited, ',', false, false};
    }
  }
  const bool better = best_reading.numbers > plain.numbers ||
                      (named_delimited && best_reading.numbers >= plain.numbers);
  if (best.kind == TextLayout::Kind::kPlain || !better) return TextLayout{};
  std::vector<std::string_view> lines;  // the first two that are not blank
  for (const std::string& line : first_lines) {
    if (!Trimmed(line).empty()) lines.push_back(line);
    if (lines.size() == 2) break;
  }
  lines.resize(2);
  best.names_line = IsNamesLine(lines[0], lines[1], best.delimiter, best.decimal_comma);
  return best;
}

bool NamedDelimited(std::string_view path) {
  if (path.size() < 4) return false;
  std::string extension(path.substr(path.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".csv" || extension == ".tsv";
}

namespace {

// Windows-1252's characters 80h to 9Fh (0: none there); the others are Latin-1's.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    if (!host::NextUtf8(text)) return false;
  }
  return true;
}

}  // namespace

std::string ColumnName(std::string_view field, size_t capacity) {
  std::vector<char32_t> characters;
  if (IsUtf8(field)) {
    while (!field.empty()) characters.push_back(*host::NextUtf8(field));
  } else {
    for (char byte : field) {
      const unsigned char code = static_cast<unsigned char>(byte);
      characters.push_back(code >= 0x80 && code < 0xA0 ? kWindows1252High[code - 0x80] : code);
    }
  }
  std::string name;
  for (char32_t c : characters) {
    if (name.size() == capacity) break;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;  // controls
    const std::optional<uint8_t> code = host::Cp437FromUnicode(c);
    // Codes below 32 are pictures of controls on the PC's screen: not for a name.
    name.push_back(code && *code >= 0x20 && *code != 0x7F ? static_cast<char>(*code) : '?');
  }
  return name;
}

}  // namespace morv
