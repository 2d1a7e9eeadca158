// The real program, headless: a packed lesson runs, and what it leaves behind (text dump,
// picture) shows what it wrote; how the run ends when no key will come.
#include <cstdlib>
#include <string>
#include <vector>

#include "pixrun/machine/glyphs.h"
#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

using PixrunRun = PixrunScenario;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(PixrunRun, PackedLessonTypesItsTextAndTheDumpShowsIt) {
  WriteLesson("HELLO", {"T:Hello, world", "T:\xDA\xC4\xC4\xBF", "C:x=1", "T:done"});
  RunResult run = RunLesson("HELLO");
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
  WriteLesson("ERR", {"T:before", "Q:bad", "T:after"});
  RunResult run = RunLesson("ERR", "wait 100\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string dump = Joined(DumpLines());
  EXPECT_NE(dump.find("opcode error in following line:"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("after"), std::string::npos) << dump;
}

TEST_F(PixrunRun, WithoutAScriptAKeyWaitEndsAtOnce) {
  WriteLesson("ERR", {"Q:bad", "T:after"});
  RunResult run = RunLesson("ERR");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(PixrunRun, AKeyFromTheScriptAnswersThePrompt) {
  WriteLesson("ERR", {"Q:bad", "T:after"});
  RunResult run = RunLesson("ERR", "key Space\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string dump = Joined(DumpLines());
  EXPECT_NE(dump.find("after"), std::string::npos) << dump;
}

TEST_F(PixrunRun, AnswerTypedByTheScriptSurvivesALoopBeforeTheQuestion) {
  // The loop's Ctrl-C checks look at the keyboard; the script's keys are meant for the A
  // that follows, which flushes what was typed ahead, and must arrive there whole.
  WriteLesson("ASK",
              {"C:i=0", "*count C:i=i+1", "J(i<1000):count", "T:Name?", "A:", "T:Hello $%b!"});
  RunResult run = RunLesson("ASK", "text Bob\nkey Enter\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(NonBlankRows(), (std::vector<std::string>{"Name?", "Bob", "Hello Bob!"}));
}

TEST_F(PixrunRun, ShotShowsTheTextInItsColours) {
  WriteLesson("SHOT", {"T:A"});
  RunResult run = RunLesson("SHOT", "", {"--shot=shot.png"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 400);
  // Mode 0: 40 columns of 16 x 16 cells; 'A' at the top left in light grey on black.
  const uint8_t* glyph = pixrun::Glyph8x16('A');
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
  WriteLesson("LOOP", {"C:n=0", "*count C:n=n+1", "J(n<500):count", "T(n=500):counted"});
  RunResult run = Pixrun({"--text-dump=dump.txt", "LOOP"}, std::nullopt, /*add_headless=*/false);
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::vector<std::string> lines = DumpLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "counted");
}

TEST_F(PixrunRun, TerminalVideoWithoutATerminalSaysSo) {
  WriteLesson("HELLO", {"T:hi"});
  RunResult run = Pixrun({"--video=terminal", "HELLO"}, std::nullopt, /*add_headless=*/false);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos);
}

// A lesson that writes over memory where a program would lie (2881h, behind the program's
// own block) and over its own line buffer (1000:06C0) runs its lines as loaded on every
// pass: the program is read from its program area, and each fetch fills the line buffer
// again.
TEST_F(PixrunRun, PokesIntoItsOwnTextChangeNoLineToCome) {
  WriteLesson("SELF",
              {"C:%a=4096", "C:i=0", "*lp T:pass #i, the line holds #(pek(1728+5)) #(pek(1728+7))",
               "C:%a=10369", "PX:40,88", "PX:41,88", "C:%a=4096", "PX:1728+7,65",
               "T:#(pek(1728+7))", "C:i=i+1", "J(i<3):lp", "T:end"});
  RunResult run = RunLesson("SELF");
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  EXPECT_EQ(NonBlankRows(), (std::vector<std::string>{"pass 0, the line holds 5897", "40",
                                                      "pass 1, the line holds 5897", "40",
                                                      "pass 2, the line holds 5897", "40", "end"}));
}

}  // namespace
}  // namespace scenario
