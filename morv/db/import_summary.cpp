/*
 * Turns an ImportSummary into text in two shapes: SummaryText builds one sentence of unlimited
 * length, SummaryLines a list of lines cut to a width. Both start with the layout and the counts
 * and then add a part for each thing worth telling, so a part with nothing to report leaves no
 * trace. The helpers at the top handle plurals and lists of columns for both. Nothing here changes
 * the summary or keeps state, so the functions can be called in any order once the import has
 * filled it.
 */
#include "morv/db/import_summary.h"

namespace morv {

namespace {

// Only exactly 1 takes the singular, so zero reads "0 cases".
std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "18", "18 and 19", "18 to 20", "5, 7 and 18 to 20": runs of three or more as ranges.
std::string ColumnNumbers(const std::vector<ColumnNote>& notes, const char* to) {
  // The notes must be in ascending column order, as the import adds them, because a run is found
  // by comparing neighbours. Columns 18 and 19 stop at j = i + 1, too short for a range, so 18 is
  // added alone and the next round adds 19.
  std::vector<std::string> parts;
  for (size_t i = 0; i < notes.size();) {
    size_t j = i;
    while (j + 1 < notes.size() && notes[j + 1].column == notes[j].column + 1) ++j;
    if (j >= i + 2) {
      parts.push_back(std::to_string(notes[i].column) + to + std::to_string(notes[j].column));
      i = j + 1;
    } else {
      parts.push_back(std::to_string(notes[i].column));
      ++i;
    }
  }
  std::string text;
  for (size_t k = 0; k < parts.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  }
  return text;
}

// "5 'species'", "5 'species' and 7 'notes'"; numbers alone (as ranges) when no column
// has a name.
std::string NamedColumns(const std::vector<ColumnNote>& notes) {
  // One named column is enough to list every column singly, since a range would hide the name.
  // Columns without a name then show just their number.
  bool any_name = false;
  for (const ColumnNote& note : notes) any_name = any_name || !note.name.empty();
  if (!any_name) return ColumnNumbers(notes, " to ");
  std::string text;
  for (size_t k = 0; k < notes.size(); ++k) {
    text += (k == 0                  ? ""
             : k + 1 == notes.size() ? " and "
                                     : ", ") +
            std::to_string(notes[k].column);
    if (!notes[k].name.empty()) text += " '" + notes[k].name + "'";
  }
  return text;
}

bool IsPlain(const ImportSummary& summary) {
  return summary.layout.kind == TextLayout::Kind::kPlain;
}

}  // namespace

std::string LayoutName(const TextLayout& layout) {
  if (layout.kind == TextLayout::Kind::kPlain) return "Plain text";
  // The delimiter counts only once plain text is ruled out; a comma, like any other delimiter not
  // listed, falls to the default.
  switch (layout.delimiter) {
    case ';':
      return "CSV with semicolons";
    case '\t':
      return "Tab-separated text";
    default:
      return "CSV";
  }
}

std::string SummaryText(const ImportSummary& summary) {
  std::string text = LayoutName(summary.layout) + ", " + Counted(summary.cases, "case", "cases") +
                     ", " + Counted(summary.variables, "variable", "variables");
  if (summary.layout.names_line) text += ", names from the first line";
  const auto& blank = summary.without_numbers;
  if (!blank.empty()) {
    text += std::string(blank.size() == 1 ? ", column " : ", columns ") + NamedColumns(blank) +
            (blank.size() == 1 ? " has" : " have") + " no numbers: left out";
  }
  const auto& beyond = summary.beyond_capacity;
  if (!beyond.empty()) {
    // Plain text speaks of fields and needs no names, because ImportPlain notes them with empty
    // ones: a first line of 20 fields gives "fields 18 to 20".
    const char* what = IsPlain(summary) ? (beyond.size() == 1 ? "field" : "fields")
                                        : (beyond.size() == 1 ? "column" : "columns");
    text += std::string(", ") + what + " " +
            (IsPlain(summary) ? ColumnNumbers(beyond, " to ") : NamedColumns(beyond)) +
            " left out: a population holds at most 17 variables";
  }
  // The first line and cell are set together with the first count, so they may be quoted only when
  // the count is above zero.
  if (summary.cells_not_numbers > 0) {
    text += ", " + Counted(summary.cells_not_numbers, "cell", "cells") +
            " without a number read as missing (the first on line " +
            std::to_string(summary.first_such_line) + ": '" + summary.first_such_cell + "')";
  }
  return text;
}

// Sizes are counted in bytes, which equal characters here because names and cells are in code page
// 437, one byte each.
std::vector<std::string> SummaryLines(const ImportSummary& summary, size_t width) {
  std::vector<std::string> lines;
  const std::string layout = LayoutName(summary.layout);
  const std::string counts = Counted(summary.cases, "case", "cases") + ", " +
                             Counted(summary.variables, "variable", "variables");
  // The 2 is for ": ". "Tab-separated text" with "150 cases, 4 variables" needs 18 + 2 + 22 = 42,
  // so it stays on one line at width 47 and becomes two at width 40.
  if (layout.size() + 2 + counts.size() <= width) {
    lines.push_back(layout + ": " + counts);
  } else {
    lines.push_back(layout);
    lines.push_back(counts);
  }
  if (summary.layout.names_line) lines.push_back("Names from the first line");
  const auto& blank = summary.without_numbers;
  if (blank.size() == 1) {
    const std::string head = "Column " + std::to_string(blank[0].column);
    const std::string tail = " has no numbers: left out";
    std::string name = blank[0].name;
    // The 3 is for the space and two quotes around the name. Comparing before subtracting keeps
    // the unsigned result from wrapping to a huge room. At width 47, "Column 5" (8) and the tail
    // (25) leave 11, so a name of 14 characters keeps 8 and gets "...".
    const size_t room =
        width > head.size() + tail.size() + 3 ? width - head.size() - tail.size() - 3 : 0;
    if (name.size() > room) name = room > 3 ? name.substr(0, room - 3) + "..." : "";
    lines.push_back(head + (name.empty() ? "" : " '" + name + "'") + tail);
  } else if (!blank.empty()) {
    std::string line = "Columns " + ColumnNumbers(blank, "-") + " have no numbers: left out";
    // Scattered columns such as 1, 3 and 5 form no ranges, so the list can outgrow the width; the
    // count alone then replaces it.
    if (line.size() > width)
      line = std::to_string(blank.size()) + " columns have no numbers: left out";
    lines.push_back(line);
  }
  const auto& beyond = summary.beyond_capacity;
  if (!beyond.empty()) {
    const char* what = IsPlain(summary) ? (beyond.size() == 1 ? "Field " : "Fields ")
                                        : (beyond.size() == 1 ? "Column " : "Columns ");
    std::string line = what + ColumnNumbers(beyond, "-") + " left out: 17 variables at most";
    if (line.size() > width) {
      line = std::to_string(beyond.size()) + " columns left out: 17 variables at most";
    }
    lines.push_back(line);
  }
  if (summary.cells_not_numbers > 0) {
    const std::string head = Counted(summary.cells_not_numbers, "cell", "cells") + " missing, as '";
    const std::string tail = "' on line " + std::to_string(summary.first_such_line);
    std::string cell = summary.first_such_cell;
    // Head and tail already hold the quotes, so nothing more is subtracted. With a room of 3 or
    // less the dots would leave no text, and the quotes stay empty.
    const size_t room = width > head.size() + tail.size() ? width - head.size() - tail.size() : 0;
    if (cell.size() > room) cell = room > 3 ? cell.substr(0, room - 3) + "..." : "";
    lines.push_back(head + cell + tail);
  }
  // The last guard for the width: the fixed wording has no shorter form, so a very small width
  // cuts it off.
  for (std::string& line : lines) {
    if (line.size() > width) line.resize(width);
  }
  return lines;
}

bool SummaryIsNews(const ImportSummary& summary) {
  // ImportPlain fills neither without_numbers nor cells_not_numbers, so a plain import is news
  // only when its first line had more than 17 fields.
  return !IsPlain(summary) || !summary.without_numbers.empty() ||
         !summary.beyond_capacity.empty() || summary.cells_not_numbers > 0;
}

}  // namespace morv
