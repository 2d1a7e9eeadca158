// The command line, the program area's size and reading the program file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pixrun/core/program_file.h"
#include "pixrun/core/scramble.h"

namespace pixrun {
namespace {

namespace fs = std::filesystem;

// Checks how a size argument becomes a paragraph count and byte limit, how a named program file is
// found, decoded or refused, and how its scrambling reverses. The file tests write scrambled bytes
// into a directory of their own, then pass PrepareProgram the path without its extension. The
// scramble tests work on byte vectors alone, so a failure there points at the coding rather than
// at file handling.
struct SizeCase {
  std::vector<std::string> args;
  int paragraphs;
  uint32_t byte_limit;
};

TEST(ProgramArea, SizeFromTheSecondArgument) {
  // A paragraph is 16 bytes and the limit is one byte less than the area: "3" gives 3 * 512 = 1536
  // paragraphs, and 1536 * 16 - 1 = 24575. Digit 9 gets the same area as 8, and 0 has a size of
  // its own.
  const SizeCase cases[] = {
      {{"x"}, 2048, 32767},       {{"x", "1"}, 512, 8191},   {{"x", "3"}, 1536, 24575},
      {{"x", "8"}, 4096, 65535},  {{"x", "9"}, 4096, 65535}, {{"x", "0"}, 2112, 33791},
      {{"x", "40"}, 2048, 32767},  // only the first character counts
      {{"x", "A"}, 512, 8191},     // 'A' AND 15 is 1
      {{"x", "P"}, 2112, 33791},   // 'P' AND 15 is 0
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
    EXPECT_EQ(ProgramAreaParagraphs(c.args), c.paragraphs);
    EXPECT_EQ(ProgramByteLimit(c.paragraphs), c.byte_limit);
  }
  EXPECT_EQ(WorkAreaBytes(8191), 4096);
  EXPECT_EQ(WorkAreaBytes(32767), 8000);
}

class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(TEST_TMP_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would otherwise still be found, so the directory starts empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Returns the path with the extension dropped, ready to be passed to PrepareProgram. `bytes` is
  // a copy, so scrambling leaves the caller's data alone.
  std::string Write(const std::string& name, std::vector<uint8_t> bytes, bool scramble = true) {
    if (scramble) Scramble(bytes);
    std::string path = (dir_ / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return (dir_ / fs::path(name).stem()).string();
  }
  fs::path dir_;
};

TEST_F(ProgramFile, StartMessages) {
  EXPECT_EQ(PrepareProgram({}).message, "Missing name");
  EXPECT_EQ(PrepareProgram({(dir_ / "absent").string()}).message, "Not found");
  // A file that exists but holds no bytes gets the same message as an absent one.
  std::string empty = Write("EMPTY.PIX", {}, false);
  EXPECT_EQ(PrepareProgram({empty}).message, "Not found");
}

TEST_F(ProgramFile, ExtensionIsAlwaysAppended) {
  std::string name = Write("LESSON.PIX", {'T', ':', 'a'});
  EXPECT_TRUE(PrepareProgram({name}).ok);
  EXPECT_EQ(PrepareProgram({name + ".PIX"}).message, "Not found");
}

TEST_F(ProgramFile, FoundIgnoringCaseAndDecoded) {
  std::string name = Write("lesson.pix", {'T', ':', 'h', 'i', '\r', '\n', 'x'});
  StartupResult start = PrepareProgram({fs::path(name).parent_path().string() + "/LESSON"});
  ASSERT_TRUE(start.ok);
  EXPECT_EQ(std::string(start.text.begin(), start.text.end()), "T:hi\r\nx");
  // The reported name keeps the case that was asked for, not the case on disk.
  EXPECT_EQ(fs::path(start.file_name).filename(), "LESSON.PIX");
}

TEST_F(ProgramFile, FileAsLongAsTheLimitIsTooLong) {
  // size argument 1: a byte limit of 8,191
  std::string name = Write("LONG.PIX", std::vector<uint8_t>(8191, 'R'));
  EXPECT_EQ(PrepareProgram({name, "1"}).message, "Prog too long");
  name = Write("FITS.PIX", std::vector<uint8_t>(8190, 'R'));
  StartupResult start = PrepareProgram({name, "1"});
  EXPECT_TRUE(start.ok);
  EXPECT_EQ(start.text.size(), 8190u);
  EXPECT_EQ(PrepareProgram({name, "9"}).byte_limit, 65535u);
}

TEST(Scramble, InverseStepsRoundTrip) {
  for (size_t length : {0u, 1u, 2u, 3u, 100u, 101u}) {
    std::vector<uint8_t> plain(length);
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> bytes = plain;
    Scramble(bytes);
    // Lengths 0 and 1 hold no whole 16-bit word, so scrambling leaves them unchanged.
    if (length >= 2) {
      EXPECT_NE(bytes, plain) << length;
    }
    if (length % 2 == 1) {
      EXPECT_EQ(bytes.back(), plain.back()) << "odd last byte stays";
    }
    Unscramble(bytes);
    EXPECT_EQ(bytes, plain) << length;
  }
}

TEST(Scramble, EachWordXorKeyPlusOne) {
  std::vector<uint8_t> bytes = {0x34, 0x12, 0xFF, 0xFF};
  uint16_t key = ScrambleKey(4);
  EXPECT_EQ(key, (4 & kScrambleMask) ^ kScrambleXor);
  Unscramble(bytes);
  // Words are little-endian, so bytes 34 12 read as 0x1234. The mask keeps the sum to 16 bits, as
  // the arithmetic is done in int.
  uint16_t first = static_cast<uint16_t>(((0x1234 ^ key) + 1) & 0xFFFF);
  uint16_t second = static_cast<uint16_t>(((0xFFFF ^ key) + 1) & 0xFFFF);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, first);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, second);
}

}  // namespace
}  // namespace pixrun
