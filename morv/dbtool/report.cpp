/*
 * Turns the database's tables and an experiment's estimates into text, as aligned tables for
 * people and as CSV for programs. Measured values in the tables go through ReportNumber, which
 * fits them to a column; the CSV uses ExactText, from which the same value can be read back. Names
 * are stored in code page 437 and become UTF-8 on the way out. The functions return strings and
 * leave the printing to the caller.
 */
#include "morv/dbtool/report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "host/cp437.h"
#include "morv/base/numbers.h"
#include "morv/db/data_text.h"
#include "morv/sampling/estimates.h"

namespace morv::dbtool {

namespace {

// Pads and never cuts: a longer text is kept whole and pushes the rest of its line to the right.
// The width counts bytes.
std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A number of the reports: in the generic notation, in a field of 10 (the notation of a
// fresh setup record, whatever the user's morv is set to).
std::string ReportNumber(long double x) {
  return FormatNumber(x, 10, kGeneric);
}

// Like Right, it counts bytes, so names are padded while still in code page 437, where a character
// is one byte.
std::string Left(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

#if defined(__cpp_lib_to_chars)
// Without a precision argument std::to_chars writes the shortest text that reads back as the same
// value. That is at most 24 characters for a double, as in -1.7976931348623157e+308, so 40 suffice
// and the error code needs no test. The text has no terminating zero, hence the string built from
// two pointers.
template <typename Real>
std::string ShortestText(Real value) {
  char text[40];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
#else
// What std::to_chars(value) writes, for a library without the floating-point to_chars
// (the web build's): the fewest significant digits that read back as the same value, in
// fixed or scientific notation, whichever is shorter (fixed on a tie). Where the value
// lies exactly halfway at the shortest length (about 1 in 10,000 doubles), printf's
// rounding to even can miss it and one digit more is written; it still reads back the same.
template <typename Real>
std::string ShortestText(Real value) {
  // These must leave first: a NaN equals nothing, not even itself, so the loop would find no
  // match, and neither text has the exponent that is looked for below.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[400];  // room for the whole digits of the largest double
  // max_digits10 is 9 for float and 17 for double. "%.*e" writes one digit before the point, so
  // the precision is one less, 8 or 16, and at that length the text is certain to read back.
  const int max_precision = std::numeric_limits<Real>::max_digits10 - 1;
  int precision = 0;
  for (; precision < max_precision; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, double(value));
    // A float is read with strtof, which rounds once; going through double would round twice and
    // could give a neighbouring float.
    const Real back = sizeof(Real) == sizeof(float) ? Real(std::strtof(text, nullptr))
                                                    : Real(std::strtod(text, nullptr));
    if (back == value) break;
  }
  // Needed when the loop ran to its end: the buffer then still holds the text that is one digit
  // too short.
  std::snprintf(text, sizeof text, "%.*e", precision, double(value));
  const std::string scientific = text;
  // Digits and exponent of the scientific form -> the same digits in fixed notation.
  const size_t e_at = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e_at; ++i) {
    if (scientific[i] != '.') digits.push_back(scientific[i]);
  }
  // atoi takes the sign and leading zeros, so "+03" gives 3 and "-05" gives -5.
  const int exponent = std::atoi(scientific.c_str() + e_at + 1);
  std::string fixed = negative ? "-" : "";
  if (exponent >= 0) {
    // For 1234.5 the scientific form is 1.2345e+03: the digits are 12345, the exponent 3, and the
    // point goes after 4 digits.
    const size_t integer_digits = size_t(exponent) + 1;
    if (digits.size() <= integer_digits) {
      // A whole number: fixed notation writes its exact value, digit for digit.
      std::snprintf(text, sizeof text, "%.0f", double(value));
      // Assigned and not appended, because "%.0f" has written the minus sign itself.
      fixed = text;
    } else {
      fixed += digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
    }
  } else {
    // For 0.00125 the scientific form is 1.25e-03: 3 - 1 = 2 zeros follow "0." and then the digits
    // 125.
    fixed += "0." + std::string(size_t(-exponent - 1), '0') + digits;
  }
  // 100000 has 6 characters against the 5 of 1e+05 and is written in scientific form; 10000 ties
  // with 1e+04 and stays fixed.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}
#endif

}  // namespace

std::string ExactText(float value) {
  return ShortestText(value);
}

std::string ExactText(double value) {
  return ShortestText(value);
}

// Quotes a text that a reader could otherwise split, trim or take for a number, and doubles the
// quotes inside it. With a comma as delimiter, weight,kg becomes "weight,kg"; with a tab it stays
// bare. A variable named 12 is quoted, so that it remains a name. The test for an empty text
// protects front() and back(), which are undefined on one.
std::string DelimitedField(std::string_view text, char delimiter) {
  const bool quote =
      text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                         text.back() == '\t')) ||
      ParseDataNumber(text).has_value();
  if (!quote) return std::string(text);
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

std::string PopulationTableText(const PopulationTable& list) {
  std::string out = "Slot  " + Left("Population Name", 24) + Right("Cases", 8) + Right("Var.", 6) +
                    Right("Experiments", 13) + "\n";
  bool any = false;
  for (int k = 1; k <= kSlots; ++k) {
    const PopulationRecord& p = list[k - 1];
    if (p.cases == 0) continue;
    any = true;
    // The name is padded before the conversion: é is one byte in code page 437 and two in UTF-8,
    // so padding afterwards would leave the column one character short.
    out += Right(IntText(k), 4) + "  " + host::Cp437ToUtf8(Left(p.name, 24)) +
           Right(IntText(p.cases), 8) + Right(IntText(p.variables), 6) +
           Right(IntText(p.univariate_experiments), 13) + "\n";
  }
  if (!any) out += "(no populations)\n";
  return out;
}

// Free slots are left out, so the slot number in the first column identifies a row, not its
// position. An empty database gives the header alone.
std::string PopulationCsvText(const PopulationTable& list) {
  std::string out = "slot,name,cases,variables,experiments\n";
  for (int k = 1; k <= kSlots; ++k) {
    const PopulationRecord& p = list[k - 1];
    if (p.cases == 0) continue;
    out += IntText(k) + "," + DelimitedField(host::Cp437ToUtf8(p.name), ',') + "," +
           IntText(p.cases) + "," + IntText(p.variables) + "," + IntText(p.univariate_experiments) +
           "\n";
  }
  return out;
}

// `variables` and `histograms` are parallel tables: the same index belongs to the same variable. A
// variable with a count of 0 is inactive and gets no row.
std::string VariableTableText(const VariableTable& variables, const HistogramTable& histograms) {
  std::string out = " No  " + Left("Name", 23) + Right("Count", 7) + Right("Mean", 11) +
                    Right("St.Dev.", 11) + Right("Skew", 11) + Right("Min.", 11) +
                    Right("Max.", 11) + Right("Bin", 5) + "  Histogram (bins 1-15)\n";
  bool any = false;
  for (int v = 1; v <= kSlots; ++v) {
    const VariableRecord& r = variables[v - 1];
    if (r.count == 0) continue;
    any = true;
    out += Right(IntText(v), 3) + "  " + host::Cp437ToUtf8(Left(r.name, 23)) +
           Right(IntText(r.count), 7);
    // The five statistics are converted to long double so that one list, in the order of the
    // headings, can hold them whatever type each field has.
    for (long double x :
         {static_cast<long double>(r.mean), static_cast<long double>(r.standard_deviation),
          static_cast<long double>(r.skewness), static_cast<long double>(r.minimum),
          static_cast<long double>(r.maximum)}) {
      out += Right(ReportNumber(x), 11);
    }
    out += Right(IntText(r.mean_bin), 5) + " ";
    for (uint16_t h : histograms[v - 1].heights) out += " " + IntText(h);
    out += "\n";
  }
  if (!any) out += "(no active variables)\n";
  return out;
}

namespace {

struct Row {
  const char* number;
  const char* label;
  int estimate;  // index into TwelveEstimates; -1 = a blank row
};

// The estimate index is the printed number less one, and labels such as "2-1" refer to the printed
// numbers. A change of order must keep all three in step with TwelveEstimates.
constexpr Row kRows[] = {
    {"1", "Population Parameter", 0},   {"2", "Expected Value - Th.", 1},
    {"3", "Expected Value - Ob.", 2},   {"", "", -1},
    {"4", "Bias - Th. 2-1", 3},         {"5", "Bias - Ob. 3-1", 4},
    {"6", "Diff. Exp Values 2-3", 5},   {"", "", -1},
    {"7", "Standard Error - Th.", 6},   {"8", "Standard Error - Ob.", 7},
    {"9", "Diff. SE 7-8", 8},           {"", "", -1},
    {"10", "Root Mean Error - Th.", 9}, {"11", "Root Mean Error - Ob.", 10},
    {"12", "Diff. RME 10-11", 11},
};

}  // namespace

// report.conditions is followed without a test and must be set. Conditions stand in columns, and
// an inactive one shows "*" in each row so that the others keep their places.
std::string EstimateTableText(const ExperimentReport& report) {
  const ConditionSet& conditions = *report.conditions;
  const size_t label_width = 26, column = 12;
  std::string out = Left("", label_width);
  for (int c = 1; c <= kConditionCount; ++c) out += Right("C" + IntText(c), column);
  out += "\n";
  // text_of is called for active conditions only, so the values of an unused condition are never
  // formatted.
  auto design_row = [&](const std::string& label, auto text_of) {
    std::string line = Left(label, label_width);
    for (int c = 0; c < kConditionCount; ++c) {
      line += Right(conditions[c].active ? text_of(c) : std::string("*"), column);
    }
    return line + "\n";
  };
  out += design_row("   Variable", [&](int c) { return IntText(conditions[c].variable); });
  out +=
      design_row("   Type", [&](int c) { return SamplingTypeName(conditions[c].sampling_type); });
  out += design_row("   Size", [&](int c) { return IntText(conditions[c].sample_size); });
  out += design_row("   Samples", [&](int c) { return IntText(report.samples[c]); });
  out += "\n";
  std::array<TwelveEstimates, kConditionCount> estimates;
  for (int c = 0; c < kConditionCount; ++c) estimates[c] = EstimatesOf(conditions[c], report.mu[c]);
  for (const Row& row : kRows) {
    if (row.estimate < 0) {
      out += "\n";
      continue;
    }
    // 2 for the number, 1 blank and 23 for the label make 26, the width of the design rows'
    // labels, so the columns line up.
    std::string line = Right(row.number, 2) + " " + Left(row.label, label_width - 3);
    for (int c = 0; c < kConditionCount; ++c) {
      line += Right(conditions[c].active ? ReportNumber(estimates[c][row.estimate]) : "*", column);
    }
    out += line + "\n";
  }
  if (report.coverage != nullptr) {
    const std::array<Coverage, kConditionCount>& coverage = *report.coverage;
    double percent = 0;
    // Ends with the level of the last condition whose coverage was computed, or 0 if there is
    // none. It serves for the label of row 13.
    for (const Coverage& c : coverage) percent = c.computed ? c.percent : percent;
    out += "\n";
    auto coverage_row = [&](const char* number, const std::string& label, auto value_of) {
      std::string line = Right(number, 2) + " " + Left(label, label_width - 3);
      for (int c = 0; c < kConditionCount; ++c) {
        const Coverage& k = coverage[c];
        const bool shown = conditions[c].active && k.computed;
        line += Right(shown ? value_of(k) : std::string("*"), column);
      }
      out += line + "\n";
    };
    coverage_row("13", "Coverage " + ExactText(percent) + "%",
                 [](const Coverage& k) { return ReportNumber(k.share); });
    // Exact coverage can be unknown while the share and the mean width are there, so this row has
    // its own "*".
    coverage_row("14", "Exact coverage", [](const Coverage& k) {
      return k.exact_known ? ReportNumber(k.exact) : std::string("*");
    });
    coverage_row("15", "Mean width", [](const Coverage& k) { return ReportNumber(k.mean_width); });
  }
  return out;
}

// One row per active condition, with its number first, since rows of inactive conditions are
// missing. The order of the fields must match kCsvHeader.
std::string EstimateCsvText(const ExperimentReport& report) {
  const ConditionSet& conditions = *report.conditions;
  // The coverage headings depend on the same test as the coverage fields below, so header and rows
  // have the same number of columns.
  std::string out =
      std::string(kCsvHeader) + (report.coverage != nullptr ? kCoverageCsvColumns : "") + "\n";
  for (int c = 0; c < kConditionCount; ++c) {
    const ConditionRecord& r = conditions[c];
    if (!r.active) continue;
    const double mu = report.mu[c];
    // The three differences, theoretical less observed, are widened first and taken in double, and
    // so are written with a double's digits.
    std::string row =
        IntText(c + 1) + "," + IntText(r.variable) + "," + SamplingTypeName(r.sampling_type) + "," +
        IntText(r.sample_size) + "," + IntText(report.samples[c]) + "," + ExactText(mu) + "," +
        ExactText(r.exp_th) + "," + ExactText(r.exp_ob) + "," + ExactText(r.bias_th) + "," +
        ExactText(r.bias_ob) + "," + ExactText(double{r.bias_th} - double{r.bias_ob}) + "," +
        ExactText(r.se_th) + "," + ExactText(r.se_ob) + "," +
        ExactText(double{r.se_th} - double{r.se_ob}) + "," + ExactText(r.rme_th) + "," +
        ExactText(r.rme_ob) + "," + ExactText(double{r.rme_th} - double{r.rme_ob});
    if (report.coverage != nullptr) {
      const Coverage& k = (*report.coverage)[c];
      // An unknown exact coverage leaves the last field empty but keeps its comma, so the number
      // of columns does not change.
      row += "," + ExactText(k.percent) + "," + ExactText(k.share) + "," + ExactText(k.mean_width) +
             "," + (k.exact_known ? ExactText(k.exact) : "");
    }
    out += row + "\n";
  }
  return out;
}

}  // namespace morv::dbtool
