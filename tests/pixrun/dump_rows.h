// Reading a pixrun --text-dump in scenario tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace pixrun::testing {

// The dump's rows without trailing spaces, blank rows left out.
inline std::vector<std::string> NonBlankRows(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

}  // namespace pixrun::testing
