// The 49,000-case synthetic population of data/ in a work directory of its own, for the
// benchmarks of runs on it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "morv/db/database.h"
#include "morv/db/import.h"

namespace morv {

// A work directory holding the synthetic population in slot 1, made once.
inline const DbContext* SyntheticDatabase() {
  static const DbContext* database = []() -> const DbContext* {
    std::string dir = (std::filesystem::temp_directory_path() / "morvdb-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return nullptr;
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "data/make-synthetic.sh")
            .string();
    if (std::system((script + " 49000 > '" + dir + "/syn.txt'").c_str()) != 0) return nullptr;
    static DbContext ctx;
    ctx.work_dir = dir + "/";
    PopulationTable list{};
    if (!LoadPopulationList(ctx, list) || !ImportPopulation(ctx, 1, dir + "/syn.txt").ok) {
      return nullptr;
    }
    std::atexit([] { std::filesystem::remove_all(ctx.work_dir); });
    return &ctx;
  }();
  return database;
}

}  // namespace morv
