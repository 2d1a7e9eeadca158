/*
 * Writes a population as delimited text: a line of variable names, then a line for each case that
 * ReadCases hands over. Cases go to the stream one by one, so memory holds a single line, and the
 * state ReadCases returns tells the caller whether the output is complete.
 */
#include "morv/dbtool/export.h"

#include "host/cp437.h"
#include "morv/base/numbers.h"
#include "morv/db/value_cases.h"
#include "morv/dbtool/report.h"

namespace morv::dbtool {

ValueFileState ExportPopulation(const DbContext& ctx, int slot, const PopulationRecord& population,
                                char delimiter, std::ostream& out) {
  VariableTable variables{};
  LoadVariables(ctx, slot, variables);
  const int variable_count = population.variables;
  std::string names;
  // The limit kSlots keeps the index inside the table, whatever count the record holds.
  for (int v = 1; v <= variable_count && v <= kSlots; ++v) {
    const std::string& name = variables[v - 1].name;
    names += (v == 1 ? "" : std::string(1, delimiter)) +
             DelimitedField(host::Cp437ToUtf8(name.empty() ? "Variable " + IntText(v) : name),
                            delimiter);
  }
  out << names << "\n";
  std::string line;
  return ReadCases(ctx, slot, variable_count, [&](std::span<const float> values) {
    // Cleared rather than created anew, so its memory is reused from case to case.
    line.clear();
    for (size_t v = 0; v < values.size(); ++v) {
      if (v > 0) line += delimiter;
      if (values[v] == MissingValue) {
        // An empty line is no case at the end of a file: a lone missing value is quoted.
        if (values.size() == 1) line += "\"\"";
        continue;
      }
      line += ExactText(values[v]);
    }
    out << line << "\n";
  });
}

}  // namespace morv::dbtool
