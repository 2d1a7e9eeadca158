// The shipped populations import into the same database files, byte for byte, as the
// plain-text import has always written them: the digests below were taken from the
// files of that import (the synthetic population in slot 1, iris as plain text in 2).
// The variable files differ from it only in their statistics, which are of the numbers
// as read since, no longer of their rounding to singles (iris's petal length has mean
// 3.758, not 3.75799999).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "morv/db/database.h"
#include "morv/db/import.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

using ShippedData = WorkDirTest;

TEST_F(ShippedData, ImportsIntoTheSameFilesAsAlways) {
  const std::string source = TEST_SOURCE_DIR;
  ASSERT_EQ(
      std::system(
          ("bash '" + source + "/data/make-synthetic.sh' > '" + Path("syn.txt") + "'").c_str()),
      0);
  std::ifstream in(source + "/data/iris.csv");
  std::string line, plain;
  std::getline(in, line);  // the line of names
  while (std::getline(in, line)) {
    for (char& c : line) c = c == ',' ? ' ' : c;
    plain += line + "\n";
  }
  WriteText("iris.txt", plain);
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ASSERT_TRUE(ImportPopulation(ctx_, 1, Path("syn.txt"), "Synthetic 49,000").ok);
  ASSERT_TRUE(ImportPopulation(ctx_, 2, Path("iris.txt"), "Iris").ok);

  const struct {
    const char* file;
    uint64_t digest;
  } expected[] = {
      {"DATA.P01", 0x68c57c8fbcb6478e},  {"DATA.P02", 0xf5162db8a470ebd7},
      {"ExpB.P01", 0xfeb57c1feb0618c5},  {"ExpU.P01", 0x2552ce1aba4c4adf},
      {"HISTO.P01", 0xea0ea9c01d08ede7}, {"HISTO.P02", 0x5e16164c5bac74f1},
      {"MORV.LST", 0xa3eedb9d468d49b5},  {"VARIA.P01", 0x8ca08ef3a4ab2d92},
      {"VARIA.P02", 0x551e418893266a7e},
  };
  for (const auto& e : expected) EXPECT_EQ(Fnv1a(Bytes(e.file)), e.digest) << e.file;
}

}  // namespace
}  // namespace morv
