// A fresh, empty work directory under the test's temporary folder for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/test_files.h"
#include "morv/db/db_files.h"

// Gives each test its own directory, made in SetUp and removed with its contents in TearDown, and
// helpers that write, read and list files there by bare name.
class WorkDirTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::filesystem::create_directories(TEST_TMP_DIR);
    std::string pattern = std::string(TEST_TMP_DIR) + "/work-XXXXXX";
    // mkdtemp replaces the six X's inside pattern's own buffer, so pattern holds the real name
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // work_dir ends with a slash while dir_ does not; Path adds its own.
    ctx_.work_dir = dir_ + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::vector<std::string> Files() const { return host::testing::FileNames(dir_); }

  std::string dir_;
  morv::DbContext ctx_;
};
