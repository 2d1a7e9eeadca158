// What an import found in a data file, told to the user: its layout, the cases and
// variables taken, where the names came from and which columns were left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "morv/db/data_text.h"

namespace morv {

// A column of the data file (1-based) with its name from the line of names, if any
// (code page 437).
struct ColumnNote {
  int column = 0;
  std::string name;
  bool operator==(const ColumnNote&) const = default;
};

struct ImportSummary {
  TextLayout layout;
  int32_t cases = 0;
  int variables = 0;
  std::vector<ColumnNote> without_numbers;  // label columns: left out
  std::vector<ColumnNote> beyond_capacity;  // columns with numbers after the 17th
  // Delimited text: cells of the columns taken that hold text but no number ("NA",
  // "12 kg", "1.234,5" where the decimal point is a point) and are missing values.
  int32_t cells_not_numbers = 0;
  int first_such_line = 0;      // where the first of them is (1-based) ...
  std::string first_such_cell;  // ... and what it holds (code page 437)
};

// The layout's name: "Plain text", "CSV", "CSV with semicolons", "Tab-separated text".
std::string LayoutName(const TextLayout& layout);

// One line: "CSV, 150 cases, 4 variables, names from the first line, column 5 'species'
// has no numbers: left out".
std::string SummaryText(const ImportSummary& summary);

// The same as lines of at most `width` characters, each for a message box of its own.
std::vector<std::string> SummaryLines(const ImportSummary& summary, size_t width);

// Whether the summary tells more than a plain-text import always is: another layout, or
// columns left out. morv shows only such summaries, so a plain import looks as it did.
bool SummaryIsNews(const ImportSummary& summary);

}  // namespace morv
