// The real program, headless: a packed lesson runs, and what it leaves behind (text dump,
// picture) shows what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"
#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

using host::testing::ReadShot;
using host::testing::ReadTextFile;
using host::testing::RunProgram;
using host::testing::TempDir;

class PixrunRun : public ::testing::Test {
 protected:
  // Writes NAME.PIL with the lines (CR LF endings) and packs it into NAME.PIX.
  void Lesson(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream file(dir.File(name + ".PIL"), std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    file.close();
    auto packed = RunProgram(PIXPACK_BINARY, {name + ".PIL"}, std::nullopt, Plain());
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
  }
  // In the lesson's folder, without an added --video=headless.
  host::testing::RunOptions Plain() {
    host::testing::RunOptions options;
    options.working_dir = dir.path();
    options.add_headless = false;
    return options;
  }
  std::vector<std::string> DumpLines() {
    std::optional<std::string> text = ReadTextFile(dir.File("dump.txt"));
    EXPECT_TRUE(text) << "no text dump";
    std::vector<std::string> lines;
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  host::testing::RunResult Run(const std::string& name, const std::string& script,
                               std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--text-dump=dump.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(name);
    return RunProgram(PIXRUN_BINARY, args, script, dir.path());
  }

  TempDir dir{"pixrun_front"};
};

TEST_F(PixrunRun, PackedLessonTypesItsTextAndTheDumpShowsIt) {
  Lesson("HELLO", {"T:Hello, world", "T:\xDA\xC4\xC4\xBF", "C:x=1", "T:done"});
  auto run = Run("HELLO", "");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> lines = DumpLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Hello, world");
  EXPECT_EQ(lines[1], "\u250C\u2500\u2500\u2510");
  EXPECT_EQ(lines[2], "done");
  EXPECT_EQ(lines[3], "");
}

TEST_F(PixrunRun, ScriptEndingAtAKeyWaitEndsTheRunLikeCtrlC) {
  // An unknown statement letter stops at the error prompt; with no key to come the run
  // ends there, and the dump still shows the prompt.
  Lesson("ERR", {"T:before", "Q:bad", "T:after"});
  auto run = Run("ERR", "wait 100\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(run.timed_out);
  std::string dump;
  for (const std::string& line : DumpLines()) dump += line + "\n";
  EXPECT_NE(dump.find("opcode error in following line:"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("after"), std::string::npos) << dump;
}

TEST_F(PixrunRun, WithoutAScriptAKeyWaitEndsAtOnce) {
  Lesson("ERR", {"Q:bad", "T:after"});
  auto run = Run("ERR", "");
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(PixrunRun, AKeyFromTheScriptAnswersThePrompt) {
  Lesson("ERR", {"Q:bad", "T:after"});
  auto run = Run("ERR", "key Space\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string dump;
  for (const std::string& line : DumpLines()) dump += line + "\n";
  EXPECT_NE(dump.find("after"), std::string::npos) << dump;
}

TEST_F(PixrunRun, ShotShowsTheTextInItsColours) {
  Lesson("SHOT", {"T:A"});
  auto run = Run("SHOT", "", {"--shot=shot.png"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string error;
  auto shot = ReadShot(dir.File("shot.png"), &error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 400);
  // Mode 0: 40 columns of 16 x 16 cells; 'A' at the top left in light grey on black.
  const uint8_t* glyph = Glyph8x16('A');
  int set_x = -1, set_y = -1;
  for (int y = 0; y < 16 && set_x < 0; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (glyph[y] & (0x80 >> x)) {
        set_x = x;
        set_y = y;
        break;
      }
    }
  }
  ASSERT_GE(set_x, 0);
  EXPECT_EQ(shot->At(2 * set_x, set_y), 7);
  EXPECT_EQ(shot->ColourAt(2 * set_x, set_y), (host::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(shot->At(0, 0), 0);
  EXPECT_EQ(shot->At(639, 399), 0);
}

TEST_F(PixrunRun, WithoutADisplayTheDefaultRunIsHeadlessAndRunsToItsEnd) {
  // No --video and no display: the run falls back to headless. A loop long enough for
  // several Ctrl-C checks must not take the unscripted keyboard for a closed window.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  Lesson("LOOP", {"C:n=0", "*count C:n=n+1", "J(n<500):count", "T(n=500):counted"});
  auto run = RunProgram(PIXRUN_BINARY, {"--text-dump=dump.txt", "LOOP"}, std::nullopt, Plain());
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  EXPECT_FALSE(run.timed_out);
  std::vector<std::string> lines = DumpLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "counted");
}

TEST_F(PixrunRun, TerminalVideoWithoutATerminalSaysSo) {
  Lesson("HELLO", {"T:hi"});
  auto run = RunProgram(PIXRUN_BINARY, {"--video=terminal", "HELLO"}, std::nullopt, Plain());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos);
}

}  // namespace
}  // namespace pixrun
