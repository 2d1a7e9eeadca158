// The first start of an installed copy: its work directory gets the shipped populations.
#include "morv/db/work_seed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "morv/db/database.h"
#include "morv/db/import.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace {

using namespace morv;
namespace fs = std::filesystem;

class WorkSeed : public WorkDirTest {
 protected:
  // A seed database with one population, made as the build makes it: by an import.
  void SetUp() override {
    WorkDirTest::SetUp();
    seed_.work_dir = dir_ + "/seed/";
    fs::create_directories(seed_.work_dir);
    std::ofstream(seed_.work_dir + "in.txt") << "1 2\n3 4\n";
    PopulationTable list{};
    ASSERT_TRUE(LoadPopulationList(seed_, list));
    ASSERT_TRUE(ImportPopulation(seed_, 1, seed_.work_dir + "in.txt", "Shipped").ok);
    fs::remove(seed_.work_dir + "in.txt");
    ctx_.work_dir = dir_ + "/user/";
    fs::create_directories(ctx_.work_dir);
  }
  std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadRecordFile(path, SIZE_MAX, bytes);
    return bytes;
  }
  DbContext seed_;
};

TEST_F(WorkSeed, ANewWorkDirectoryGetsTheShippedDatabase) {
  std::string error;
  ASSERT_TRUE(SeedWorkDir(ctx_, seed_.work_dir, error)) << error;
  for (const char* name : {"MORV.LST", "DATA.P01", "VARIA.P01", "HISTO.P01", "ExpU.P01"}) {
    EXPECT_EQ(Read(ctx_.work_dir + name), Read(seed_.work_dir + name)) << name;
  }
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[0].name, "Shipped");
}

TEST_F(WorkSeed, AWorkDirectoryWithAListIsLeftAsItIs) {
  // given a user who deleted every population: the list exists and is empty
  std::ofstream(ctx_.work_dir + "MORV.LST", std::ios::binary) << std::string(510, '\0');
  PopulationTable list{};
  std::string error;
  EXPECT_TRUE(SeedWorkDir(ctx_, seed_.work_dir, error));
  EXPECT_FALSE(fs::exists(ctx_.work_dir + "DATA.P01"));
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[0].cases, 0);
}

TEST_F(WorkSeed, AMissingSeedAddsNothingAndSaysSo) {
  std::string error;
  EXPECT_FALSE(SeedWorkDir(ctx_, dir_ + "/nowhere/", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(ctx_.work_dir + "MORV.LST"));
}

}  // namespace
