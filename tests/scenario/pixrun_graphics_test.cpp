// G, GX and N through the real program: lessons that draw in the graphics modes, checked
// on the pixels of the headless shot and on the screen image files they write.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/scenario/pixrun_scenario.h"

namespace scenario {
namespace {

class GraphicsRun : public PixrunScenario {
 protected:
  // Without a script: a script that runs out while the lesson loops would close the run
  // (and take the shot) then, as a window closed by its user.
  std::optional<host::PngImage> RunShot(const std::vector<std::string>& lines) {
    WriteLesson("LESSON", lines);
    RunResult run = RunLesson("LESSON", std::nullopt, {"--shot=shot.png"});
    EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
    EXPECT_FALSE(run.timed_out);
    return Shot();
  }
};

// Palette 0 of mode 4: background black, 1 green, 2 red, 3 brown.
constexpr int kBlack = 0, kGreen = 2, kRed = 4, kBrown = 6;

// The sprite table's first image all colour 3, filled by the lesson itself (a loop of
// slices), then a square, a painted inside, a bar and the sprite moved right by 20 pixels.
const std::vector<std::string> kSpriteLesson = {
    "TS:m4",
    "D:s$(2218)",
    "C:i=1",
    "*fill C:s$(i,1)=chr(255)",
    "C:i=i+1",
    "J(i<257):fill",
    "GS:s$",
    "G:g40,100;c2;h90;*4(f200;r90)",
    "G:g65,125;p1",
    "G:c3;g200,150;b30,20",
    "G:g120,20;s1;h90;f80",
    "T:done",
};

TEST_F(GraphicsRun, ATurtleLessonWithASpriteShowsInTheShot) {
  std::optional<host::PngImage> shot = RunShot(kSpriteLesson);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 320);
  ASSERT_EQ(shot->height, 200);
  // The square from (40, 100) right and down 50 pixels, in red, filled green inside.
  EXPECT_EQ(shot->At(40, 100), kRed);
  EXPECT_EQ(shot->At(90, 100), kRed);
  EXPECT_EQ(shot->At(90, 150), kRed);
  EXPECT_EQ(shot->At(65, 125), kGreen);
  EXPECT_EQ(shot->At(39, 125), kBlack);
  // The bar of 30 columns of 20 pixels in brown.
  EXPECT_EQ(shot->At(200, 150), kBrown);
  EXPECT_EQ(shot->At(229, 169), kBrown);
  EXPECT_EQ(shot->At(230, 150), kBlack);
  // The sprite (32 x 32 in colour 3) stands at (140, 20) only, where it was moved.
  EXPECT_EQ(shot->At(140, 20), kBrown);
  EXPECT_EQ(shot->At(171, 51), kBrown);
  EXPECT_EQ(shot->At(139, 30), kBlack);
  EXPECT_EQ(shot->At(172, 30), kBlack);
  EXPECT_EQ(shot->At(150, 60), kBlack);
}

TEST_F(GraphicsRun, TheShotShowsTheDrawingALessonGoesOnWithAfterTheScriptEnds) {
  // The script answers the question and ends while the loop draws its 200 lines; the
  // loop does not wait for a key, so it draws to its end, and the shot shows that end.
  WriteLesson("LINES",
              {"TS:m4", "A:", "C:i=0", "*line G:g0,i;h90;f1200", "C:i=i+1", "J(i<200):line"});
  RunResult run = RunLesson("LINES", "text x\nkey Enter\n", {"--shot=shot.png"});
  EXPECT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::optional<host::PngImage> shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->At(100, 10), kBrown);
  EXPECT_EQ(shot->At(100, 199), kBrown);
}

TEST_F(GraphicsRun, AScreenImageFileRestoresTheScreenAfterAClear) {
  std::optional<host::PngImage> drawn =
      RunShot({"TS:m4", "G:g60,60;c2;a200,360;g200,100;c1;b40,40;g100,100;p3"});
  ASSERT_TRUE(drawn);
  std::optional<host::PngImage> restored =
      RunShot({"TS:m4", "G:g60,60;c2;a200,360;g200,100;c1;b40,40;g100,100;p3", "GXS:PIC.SCR",
               "TS:e0", "G:g0,0;c1;b50,50", "GX:pic.scr"});
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->indices, drawn->indices);
  std::ifstream in(File("PIC.SCR"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.size(), 7u + 16384 + 121);
}

TEST_F(GraphicsRun, TextShowsInTheEgaModes) {
  std::optional<host::PngImage> shot = RunShot({"TS:m16;f14", "T:X"});
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 350);
  // The 8 x 14 X: its top row has the two strokes at the cell's edges.
  int lit = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) lit += shot->At(x, y) == 14;
  }
  EXPECT_GT(lit, 12);
  EXPECT_EQ(shot->At(100, 100), 0);
}

TEST_F(GraphicsRun, GInATextModeReportsMode) {
  WriteLesson("LESSON", {"G:f10", "T:after"});
  RunResult run = RunLesson("LESSON", "key Space\n");
  ASSERT_EQ(run.exit_code, 0) << host::testing::Describe(run);
  std::vector<std::string> rows = NonBlankRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "mode error in following line:");
  EXPECT_EQ(rows.back(), "after");
}

}  // namespace
}  // namespace scenario
