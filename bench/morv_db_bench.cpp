// Adding a population of 49,000 cases and 3 variables (the size the menus speak of) from
// its data file, with the progress callback a screen uses (every 1,000 lines), into a
// fresh work directory each time. longest_gap_ms: the longest stretch without a progress
// call (from the start, between two calls, or after the last one to the end), that is
// the longest a window goes without a frame during the import.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "morv/db/database.h"
#include "morv/db/import.h"

namespace morv {
namespace {

namespace fs = std::filesystem;

// 49,000 lines of three values with two decimals, from a fixed linear congruential
// generator: the shape of data/make-synthetic.sh without the shell.
std::string SyntheticData(int cases) {
  std::string text;
  uint32_t state = 20251222;
  char line[64];
  for (int i = 0; i < cases; ++i) {
    double v[3];
    for (double& x : v) {
      state = state * 1664525u + 1013904223u;
      x = 10 + 80.0 * (state >> 8) / 16777216.0;
    }
    std::snprintf(line, sizeof line, "%.2f %.2f %.2f\n", v[0], v[1], v[2]);
    text += line;
  }
  return text;
}

void BM_ImportPopulation49000Cases(benchmark::State& bench) {
  const fs::path dir = fs::temp_directory_path() / "morv_db_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data_path = (dir / "synthetic.txt").string();
  std::ofstream(data_path) << SyntheticData(49000);
  DbContext db;
  db.work_dir = AsWorkDir(dir.string());
  using Clock = std::chrono::steady_clock;
  double longest_gap_ms = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    PopulationTable list{};
    LoadPopulationList(db, list);
    SavePopulationRecord(db, 1, PopulationRecord{});
    bench.ResumeTiming();
    Clock::time_point last = Clock::now();
    const auto gap = [&] {
      const Clock::time_point now = Clock::now();
      longest_gap_ms =
          std::max(longest_gap_ms, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    };
    const ImportResult result = ImportPopulation(db, 1, data_path, "", [&](int32_t) { gap(); });
    gap();
    if (!result.ok || result.population.cases != 49000) bench.SkipWithError("import failed");
  }
  bench.counters["longest_gap_ms"] = longest_gap_ms;
  bench.SetItemsProcessed(bench.iterations() * 49000);
  fs::remove_all(dir);
}
BENCHMARK(BM_ImportPopulation49000Cases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morv
