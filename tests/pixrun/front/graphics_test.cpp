// G, GX and the N statements through the interpreter on the machine's devices, checked on
// video memory: the pen's lines, wrap-around, paint, arcs, sprites, screen images, the
// graphics characters, key translation and graphics fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pixrun/core/line_loop.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

class Graphics : public ::testing::Test {
 protected:
  Graphics() {
    screen.Reset();
    machine.keyboard().EndInput();  // an error report's key is Ctrl-C: the line ends
  }

  void Run(const std::string& line) { interpreter.ExecuteText(line); }
  // A program of lines run from its start (statements that read on over lines).
  void RunProgram(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    interpreter.Run(10000);
  }
  uint8_t Dot(int x, int y) { return machine.video().ReadDot(x, y); }
  std::vector<uint8_t> VideoBytes() {
    const uint8_t* video = machine.memory().data() + Linear(kColourTextSegment, 0);
    return {video, video + 0x4000};
  }
  const Pen& pen() { return devices.graphics_screen().turtle().pen(); }
  // The bytes of string variable `name` (made by D beforehand).
  std::span<uint8_t> StringBytes(const std::string& name) {
    Variable& v = interpreter.values().variables[interpreter.values().variables.Find(name)];
    return {v.Text(), size_t(v.capacity)};
  }
  // Pixels of row `y` from `x0` to `x1` that are set.
  int SetDotsInRow(int y, int x0, int x1) {
    int count = 0;
    for (int x = x0; x <= x1; ++x) count += Dot(x, y) != 0;
    return count;
  }

  Machine machine{nullptr};
  TextScreen screen{machine};
  MachineDevices devices{machine, screen, false, true};
  Interpreter interpreter{devices.devices()};
};

TEST_F(Graphics, ForwardAtHeading90DrawsTenPixelsRightOfTheCentre) {
  Run("TS:m4");
  Run("G:h90;f40");
  EXPECT_EQ(SetDotsInRow(100, 160, 170), 11);
  EXPECT_EQ(Dot(159, 100), 0);
  EXPECT_EQ(Dot(171, 100), 0);
  EXPECT_EQ(Dot(165, 100), 3);  // the start-up pen colour
  EXPECT_EQ(pen().x, 170);
}

TEST_F(Graphics, LeftTurnsAnticlockwiseSoTheLineGoesOnToTheLeft) {
  Run("TS:m4");
  Run("G:g100,100;f40;l90;f40");  // up from (100,100), then a quarter turn left
  EXPECT_EQ(pen().heading, 270);
  EXPECT_EQ(pen().x, 90);
  EXPECT_EQ(pen().y, 90);
  for (int x = 90; x <= 100; ++x) EXPECT_EQ(Dot(x, 90), 3) << x;
  EXPECT_EQ(Dot(101, 90), 0);
  EXPECT_EQ(Dot(105, 90), 0);
}

TEST_F(Graphics, ScalesOfFourMakeAUnitAPixel) {
  Run("TS:m4");
  Run("G:x4;y4;h0;f10");
  EXPECT_EQ(pen().y, 90);
  EXPECT_EQ(pen().x, 160);
  for (int y = 90; y <= 100; ++y) EXPECT_EQ(Dot(160, y), 3) << y;
  EXPECT_EQ(Dot(160, 89), 0);
}

TEST_F(Graphics, ForwardWrapsAroundTheRightEdge) {
  Run("TS:m4");
  Run("G:h90;f1000");  // 250 pixels from x 160
  EXPECT_EQ(pen().x, 90);
  EXPECT_EQ(SetDotsInRow(100, 0, 319), 251);  // the start and 250 steps
  EXPECT_EQ(Dot(319, 100), 3);
  EXPECT_EQ(Dot(0, 100), 3);
  EXPECT_EQ(Dot(91, 100), 0);
}

TEST_F(Graphics, LineDownEndsAboveItsEndPoint) {
  Run("TS:m4");
  Run("G:g10,10;d10,50");
  for (int y = 10; y <= 49; ++y) EXPECT_EQ(Dot(10, y), 3) << y;
  EXPECT_EQ(Dot(10, 50), 0);
  EXPECT_EQ(Dot(10, 9), 0);
  EXPECT_EQ(pen().y, 50);
}

TEST_F(Graphics, SlantedLineReachesItsEndPoint) {
  Run("TS:m4");
  Run("G:g0,0;d100,50");
  EXPECT_EQ(Dot(0, 0), 3);
  EXPECT_EQ(Dot(100, 50), 3);
  EXPECT_EQ(Dot(50, 25), 3);
  EXPECT_EQ(pen().x_accumulator, 2000);
}

TEST_F(Graphics, RepeatedForwardAndTurnDrawsAClosedSquare) {
  Run("TS:m4");
  Run("G:g100,100;*4(f40;r90)");
  EXPECT_EQ(pen().x, 100);
  EXPECT_EQ(pen().y, 100);
  EXPECT_EQ(pen().heading, 0);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(Dot(100, 90 + i), 3);   // left side
    EXPECT_EQ(Dot(110, 90 + i), 3);   // right side
    EXPECT_EQ(Dot(100 + i, 90), 3);   // top
    EXPECT_EQ(Dot(100 + i, 100), 3);  // bottom
  }
  EXPECT_EQ(Dot(105, 95), 0);
}

TEST_F(Graphics, PaintFillsTheEnclosedRegionOnly) {
  Run("TS:m4");
  Run("G:g100,100;*4(f40;r90);g105,95;p2");
  EXPECT_EQ(Dot(105, 95), 2);
  EXPECT_EQ(Dot(101, 91), 2);
  EXPECT_EQ(Dot(109, 99), 2);
  EXPECT_EQ(Dot(100, 95), 3);  // the border keeps its colour
  EXPECT_EQ(Dot(99, 95), 0);   // outside nothing
  EXPECT_EQ(Dot(200, 150), 0);
}

TEST_F(Graphics, PaintingARegionAlreadyInTheColourDrawsNothing) {
  Run("TS:m4");
  Run("G:g0,0;c1;b320,200");
  std::vector<uint8_t> before = VideoBytes();
  uint64_t generation = machine.memory().Generation();
  Run("G:g160,100;c2,3;p1");
  EXPECT_EQ(VideoBytes(), before);
  EXPECT_EQ(machine.memory().Generation(), generation);
}

TEST_F(Graphics, FullArcIsAPolygonAroundThePenThatReturnsIt) {
  Run("TS:m4");
  Run("G:h30;a100,360");
  EXPECT_EQ(pen().x, 160);
  EXPECT_EQ(pen().y, 100);
  EXPECT_EQ(pen().heading, 30);
  EXPECT_EQ(Dot(160, 100), 0);  // the centre is not drawn
  // Every plotted point lies about 25 pixels (100 units) from the pen: the first chord's
  // middle is 25 pixels above it and the 40 chords of 15 units make a circle of 24.
  int points = 0;
  for (int y = 60; y < 140; ++y) {
    for (int x = 120; x < 200; ++x) {
      if (!Dot(x, y)) continue;
      ++points;
      double distance = std::hypot(x - 160, y - 100);
      EXPECT_NEAR(distance, 24, 2.5) << x << "," << y;
    }
  }
  EXPECT_GT(points, 120);
}

TEST_F(Graphics, BarFillsColumnsAndMovesThePen) {
  Run("TS:m4");
  Run("G:g10,20;c1;b5,3");
  EXPECT_EQ(Dot(10, 20), 1);
  EXPECT_EQ(Dot(14, 22), 1);
  EXPECT_EQ(Dot(15, 20), 0);
  EXPECT_EQ(Dot(10, 23), 0);
  EXPECT_EQ(pen().x, 15);
  EXPECT_EQ(pen().y, 23);
}

TEST_F(Graphics, ClearIn640PixelModeClearsOnlyTheLeftHalf) {
  Run("TS:m6");
  Run("G:g0,0;c1;b640,200;e");
  EXPECT_EQ(SetDotsInRow(50, 0, 319), 0);
  EXPECT_EQ(SetDotsInRow(50, 320, 639), 320);
}

TEST_F(Graphics, EgaModesDrawThroughTheDotService) {
  for (int mode : {13, 14, 16}) {
    Run("TS:m" + std::to_string(mode));
    Run("G:c12;g5,5;h90;f8");
    EXPECT_EQ(Dot(5, 5), 12) << mode;
    EXPECT_EQ(Dot(7, 5), 12) << mode;
    EXPECT_EQ(Dot(8, 5), 0) << mode;
  }
}

class Sprites : public Graphics {
 protected:
  void SetUp() override {
    Run("TS:m4");
    Run("D:s$(2300)");
    std::span<uint8_t> table = StringBytes("s$");
    for (size_t i = 0; i < 2048; ++i) table[i] = uint8_t(i * 7 + 1);
    Run("GS:s$");
  }
};

TEST_F(Sprites, DrawingTheSameSpriteTwiceRestoresTheScreen) {
  Run("G:g20,20;c2;b40,60");  // something under the sprite
  std::vector<uint8_t> before = VideoBytes();
  Run("GS:17");
  EXPECT_NE(VideoBytes(), before);
  Run("GS:17");
  EXPECT_EQ(VideoBytes(), before);
}

TEST_F(Sprites, AnImageGoesByExclusiveOrIntoBothBanks) {
  Run("G:g160,100;s1");
  const uint8_t* video = machine.memory().data() + Linear(kColourTextSegment, 0);
  std::span<uint8_t> table = StringBytes("s$");
  uint32_t address = 80 * 50 + 40;
  EXPECT_EQ(video[address], table[0]);
  EXPECT_EQ(video[address + 7], table[7]);
  EXPECT_EQ(video[0x2000 + address], table[8]);
  EXPECT_EQ(video[address + 80], table[16]);
  EXPECT_EQ(video[address + 8], 0);  // one image is 8 bytes wide
}

TEST_F(Sprites, ASelectedSpriteMovesAndItsStateIsStoredInItsRecord) {
  Run("G:g100,40;s3;h90;f80");  // 20 pixels right
  EXPECT_EQ(pen().sprite, 3);
  std::vector<uint8_t> moved = VideoBytes();
  // The sprite now stands at (120, 40) only: drawing it there again clears the screen.
  devices.graphics_screen().turtle().DrawSprite(3, 120, 40);
  EXPECT_EQ(VideoBytes(), std::vector<uint8_t>(0x4000, 0));
  devices.graphics_screen().turtle().DrawSprite(3, 120, 40);
  Run("G:g0,0");  // stores the pen into sprite 3's record and deselects it
  EXPECT_EQ(pen().sprite, 0);
  std::span<uint8_t> record = StringBytes("s$").subspan(2048 + 20, 10);
  EXPECT_EQ(record[0] | record[1] << 8, 120);
  EXPECT_EQ(record[4] | record[5] << 8, 40);
  EXPECT_EQ(record[8] | record[9] << 8, 90);
  Run("G:j3");
  EXPECT_EQ(pen().x, 120);
  EXPECT_EQ(pen().heading, 90);
  Run("G:d200,100");  // erased at (120, 40), drawn at (200, 100)
  devices.graphics_screen().turtle().DrawSprite(3, 200, 100);
  EXPECT_EQ(VideoBytes(), std::vector<uint8_t>(0x4000, 0));
  EXPECT_FALSE(moved.empty());
}

TEST_F(Sprites, ASpriteNumberOutOfRangeSelectsNone) {
  std::vector<uint8_t> before = VideoBytes();
  Run("G:s18");
  EXPECT_EQ(pen().sprite, 0);
  EXPECT_EQ(VideoBytes(), before);
}

class ScreenImages : public Graphics {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(TEST_TMP_DIR) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The lesson's file names lead into the test's directory.
    devices.SetLessonDirectory(dir.string() + "/");
    Run("TS:m4");
    Run("G:c1;*3(a80,360;f40);g0,0;c2;b30,30");
  }
  std::filesystem::path dir;
};

TEST_F(ScreenImages, SavedFileRestoresTheScreenAfterAClear) {
  std::vector<uint8_t> drawn = VideoBytes();
  std::string file = (dir / "PIC").string();
  Run("GXS:PIC");
  Run("TS:e0");
  EXPECT_NE(VideoBytes(), drawn);
  Run("GX:pic");  // found ignoring case
  EXPECT_EQ(VideoBytes(), drawn);

  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 7u + 16384 + 1 + 120);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<uint8_t>{0xFD, 0x00, 0xB8, 0, 0, 0x00, 0x40}));
  EXPECT_EQ(bytes[7 + 16384], 0x1A);
  // The trailing bytes copy the start of the last block.
  EXPECT_TRUE(std::equal(bytes.begin() + 7 + 15360, bytes.begin() + 7 + 15360 + 120,
                         bytes.begin() + 7 + 16385));
}

TEST_F(ScreenImages, TextModeImagesMoveWholeBlocks) {
  Run("TS:m3");
  Run("T:hello");
  std::string file = (dir / "TEXT.SCR").string();
  Run("GXS:TEXT.SCR");
  EXPECT_EQ(std::filesystem::file_size(file), 7u + 4096 + 1 + 120);
}

TEST_F(ScreenImages, MemoryBufferRestoresScreenAndTextState) {
  std::vector<uint8_t> drawn = VideoBytes();
  Run("TS:v2,20,3,10;g1,1");
  ScreenState saved = screen.state();
  Run("GXS:");
  Run("TS:v;e0;g0,0");
  Run("GX:");
  EXPECT_EQ(VideoBytes(), drawn);
  EXPECT_EQ(screen.state().left, 2);
  EXPECT_EQ(screen.state().bottom, 10);
  EXPECT_EQ(screen.state().cursor_column, saved.cursor_column);
  EXPECT_EQ(machine.video().GetCursorPosition(0).column, saved.cursor_column);
}

TEST_F(ScreenImages, AFileThatCannotBeOpenedReportsOpen) {
  Run("GX:MISSING");
  EXPECT_TRUE(interpreter.error_flag());
  EXPECT_EQ(machine.video().CellAt(0, 0, 1).character, 'o');  // "open error in ..."
}

// 8 rows of "." and "/" cells for the bit rows.
std::string Cells(const std::array<uint8_t, 8>& rows) {
  std::string cells;
  for (uint8_t row : rows) {
    for (int b = 0; b < 8; ++b) cells += (row & (0x80 >> b)) ? '/' : '.';
  }
  return cells;
}

TEST_F(Graphics, AFirstCharacterDefinitionMakesTheTableFromTheRomShapes) {
  Run("TS:m4");
  std::array<uint8_t, 8> shape = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  // Split over three lines, with spaces between the cells.
  std::string cells = Cells(shape);
  RunProgram(
      {"N:\xC8" + cells.substr(0, 20), cells.substr(20, 24), " " + cells.substr(44), "T:\xC1\xC8"});
  EXPECT_EQ(machine.video().CellAt(0, 0, 0).character, 'A');  // 193 looks like 65
  // The defined one shows its own shape.
  for (int r = 0; r < 8; ++r) {
    int bits = 0;
    for (int b = 0; b < 8; ++b) bits |= (Dot(8 + b, r) ? 0x80 >> b : 0);
    EXPECT_EQ(bits, shape[size_t(r)]) << r;
  }
  EXPECT_EQ(machine.memory().PeekWord(0, 0x7E), kUserCharactersSegment);
}

TEST_F(Graphics, KeyTranslationAppliesUnlessTheStatementHasModifierX) {
  for (const char* k = "a\ra\ra\r"; *k; ++k) machine.keyboard().PushKey(uint16_t(uint8_t(*k)));
  // Modifier J keeps the keys typed ahead.
  RunProgram({"D:a$(5),b$(5),c$(5)", "NX:97,65", "AJ:a$", "AJX:b$", "NXS:", "AJ:c$"});
  auto text = [&](const char* name) {
    std::span<uint8_t> bytes = StringBytes(name);
    return std::string(reinterpret_cast<const char*>(bytes.data()));
  };
  EXPECT_EQ(text("a$"), "A");
  EXPECT_EQ(text("b$"), "a");
  EXPECT_EQ(text("c$"), "a");
}

// A font of 8-pixel rows, glyph widths 3 + (code % 4), every glyph a 1-row bar of colour 1.
std::vector<uint8_t> TestFont() {
  std::vector<uint8_t> font(32 + 96 * 3, 0);
  font[0] = 'f';
  font[2] = 6;  // column step
  font[3] = 9;  // line height
  font[4] = 2;  // bytes a row
  font[5] = 1;  // rows
  for (int code = 32; code < 128; ++code) {
    size_t at = 32 + size_t(code - 32) * 3;
    font[at] = uint8_t(3 + code % 4);
    font[at + 1] = code == ' ' ? 0 : 0x55;  // four pixels of colour 1
  }
  return font;
}

class Fonts : public Graphics {
 protected:
  void SetUp() override {
    Run("TS:m4");
    Run("D:f$(400)");
    std::vector<uint8_t> font = TestFont();
    std::span<uint8_t> bytes = StringBytes("f$");
    std::copy(font.begin(), font.end(), bytes.begin());
  }
};

TEST_F(Fonts, TextAdvancesByEachGlyphsWidthAndWrapsAtTheWindowEdge) {
  Run("NS:f$,2,1,3");
  EXPECT_TRUE(screen.font.has_value());
  Run("TS:v0,3,0,24");  // 24 pixels wide: right edge at 3 x 8
  Run("TH:abcdab");     // widths 4, 5, 6, 3, 4, 5
  // a at 0, b at 4, c at 9, d at 15, a at 18; b (5 wide) would pass 24: a new line.
  for (int x : {0, 4, 9, 15, 18}) EXPECT_EQ(Dot(x, 0), 2) << x;  // colour map entry 1 = 2
  EXPECT_EQ(Dot(22, 0), 0);
  EXPECT_EQ(Dot(0, 9), 2);  // b on the next line, 9 pixels down
  EXPECT_EQ(screen.state().cursor_column, 5);
  EXPECT_EQ(screen.state().cursor_row, 9);
}

TEST_F(Fonts, AVariableWithoutTheMarkIsNoFont) {
  StringBytes("f$")[0] = 'x';
  Run("NS:f$");
  EXPECT_TRUE(interpreter.error_flag());
  EXPECT_FALSE(screen.font.has_value());
}

TEST_F(Fonts, LeavingFontModeReturnsTheCursorToItsCell) {
  Run("TS:g3,2");
  Run("NS:f$");
  EXPECT_EQ(screen.state().cursor_column, 24);
  EXPECT_EQ(screen.state().cursor_row, 16);
  Run("NH:10,7");
  Run("TS:g2,1");  // 2 columns of 7 pixels, 1 row of 10
  EXPECT_EQ(screen.state().cursor_column, 14);
  EXPECT_EQ(screen.state().cursor_row, 10);
  Run("NS:");
  EXPECT_FALSE(screen.font.has_value());
  EXPECT_EQ(machine.video().GetCursorPosition(0).column, 1);
  EXPECT_EQ(machine.video().GetCursorPosition(0).row, 1);
}

TEST_F(Fonts, BackspaceInAnAnswerTakesTheGlyphBack) {
  Run("NS:f$");
  for (uint16_t key : {uint16_t('a'), uint16_t(8), uint16_t('\r')}) machine.keyboard().PushKey(key);
  RunProgram({"AJH:x$"});
  EXPECT_EQ(SetDotsInRow(0, 0, 30), 0);
  EXPECT_EQ(screen.state().cursor_column, 0);
}

}  // namespace
}  // namespace pixrun
