// The picture drawn from video memory, and the text dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pixrun/machine/glyphs.h"
#include "pixrun/screen/cp437.h"
#include "pixrun/screen/renderer.h"
#include "pixrun/screen/text_dump.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

// Checks the two ways a screen is read back: as a picture of palette indices and as UTF-8 text. A
// test sets a video mode, puts characters, bytes or dots into video memory, then calls Render or
// TextDump and compares the outcome. Pixels hold palette indices, so a colour is checked in two
// steps, the index in the pixel and the RGB value in the frame's palette. Glyph pixels to look at
// are taken from the glyph tables themselves, so the tests do not depend on the exact shape of a
// letter.
uint8_t Pixel(const host::FrameView& f, int x, int y) {
  return f.pixels[y * f.stride + x];
}

// A pixel of the glyph that is set and one that is clear.
struct GlyphPoints {
  // -1 stands for not found; a blank glyph leaves the set point at -1, and a solid one the clear
  // point.
  int set_x = -1, set_y = -1, clear_x = -1, clear_y = -1;
};
// Scans the 16 rows from the top and keeps the first pixel of each kind. The highest bit of a
// glyph byte is the leftmost pixel, hence 0x80 >> x.
GlyphPoints PointsOf(uint8_t code) {
  GlyphPoints p;
  const uint8_t* glyph = Glyph8x16(code);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = glyph[y] & (0x80 >> x);
      if (set && p.set_x < 0) p.set_x = x, p.set_y = y;
      if (!set && p.clear_x < 0) p.clear_x = x, p.clear_y = y;
    }
  }
  return p;
}

// The renderer is bound to the same machine that the tests poke, so each Render call shows the
// memory as it is then. Each test sets the video mode it needs first.
class Renderer : public ::testing::Test {
 protected:
  // A text cell is two bytes, the character and then its attribute. The address is taken on the
  // active page of the current mode, so the mode must be set before the call.
  void Put(int column, int row, uint8_t code, uint8_t attribute) {
    uint32_t a = machine.video().TextCellAddress(machine.video().ActivePage(), uint8_t(column),
                                                 uint8_t(row));
    machine.memory().PokeByte(a, code);
    machine.memory().PokeByte(a + 1, attribute);
  }
  Machine machine{nullptr};
  ScreenRenderer renderer{machine};
};

TEST_F(Renderer, TextCellShowsForegroundAndBackgroundOfItsAttribute) {
  machine.video().SetVideoMode(3);
  machine.video().SetCursorType(0x20, 0);  // hidden
  GlyphPoints a = PointsOf('A');
  // A set point of -1 would make the checks below read a pixel of the neighbouring cell, so the
  // test stops here.
  ASSERT_GE(a.set_x, 0) << "the glyphs are blank: build with the font generator";
  struct Case {
    // The low four bits of the attribute are the foreground and the high four the background: 0x1E
    // gives 14 on 1. 0x9F expects background 9, so the top bit selects a bright background here.
    uint8_t attribute, foreground, background;
  } cases[] = {{0x1E, 14, 1}, {0x07, 7, 0}, {0x9F, 15, 9}, {0x4A, 10, 4}};
  for (const Case& c : cases) {
    Put(3, 2, 'A', c.attribute);
    host::FrameView f = renderer.Render();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    // Cell (3, 2) begins at pixel (24, 32), since cells are 8 by 16 in the 640 x 400 picture.
    EXPECT_EQ(Pixel(f, 3 * 8 + a.set_x, 2 * 16 + a.set_y), c.foreground) << int(c.attribute);
    EXPECT_EQ(Pixel(f, 3 * 8 + a.clear_x, 2 * 16 + a.clear_y), c.background) << int(c.attribute);
  }
  host::FrameView f = renderer.Render();
  EXPECT_EQ(f.palette[1], (host::Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(f.palette[6], (host::Rgb{0xAA, 0x55, 0x00}));  // brown
  EXPECT_EQ(f.palette[14], (host::Rgb{0xFF, 0xFF, 0x55}));
  // Holds for a 4:3 display shape in whatever terms the ratio is expressed, 4:3 or 8:6.
  EXPECT_EQ(f.aspect_w * 3, f.aspect_h * 4);
}

TEST_F(Renderer, PaletteRegistersRecolourTheFrame) {
  machine.video().SetVideoMode(3);
  machine.video().SetPaletteRegister(1, 0x3F);
  EXPECT_EQ(renderer.Render().palette[1], (host::Rgb{0xFF, 0xFF, 0xFF}));
  // In a six-bit EGA colour, 0x04 is full red and 0x10 is the one-third step of green, so 0x14
  // gives AA, 55, 00: brown.
  EXPECT_EQ(EgaColourToRgb(0x14), (host::Rgb{0xAA, 0x55, 0x00}));
}

TEST_F(Renderer, FortyColumnCellsAreDoubledInWidth) {
  machine.video().SetVideoMode(0);
  GlyphPoints a = PointsOf('A');
  Put(1, 0, 'A', 0x2E);
  host::FrameView f = renderer.Render();
  EXPECT_EQ(f.width, 640);
  // A 40-column cell is 16 pixels wide on the 640-pixel frame, so cell 1 starts at 16 and glyph
  // column x covers pixels 16 + 2x and 16 + 2x + 1.
  EXPECT_EQ(Pixel(f, 16 + 2 * a.set_x, a.set_y), 14);
  EXPECT_EQ(Pixel(f, 16 + 2 * a.set_x + 1, a.set_y), 14);
  EXPECT_EQ(Pixel(f, 16 + 2 * a.clear_x, a.clear_y), 2);
}

TEST_F(Renderer, CursorIsDrawnOnItsLinesInTheCellColour) {
  machine.video().SetVideoMode(3);  // cursor lines 6 and 7 of 8: rows 12 to 15 of a 16-row cell
  // The cell holds a space, so foreground colour 12 can only come from the cursor; everything else
  // in it shows background 1.
  Put(10, 4, ' ', 0x1C);
  machine.video().SetCursorPosition(0, {10, 4});
  host::FrameView f = renderer.Render();
  // Row 11 of the cell is the last one above the cursor. The cursor spans the full cell width,
  // pixels 80 to 87, and reaches row 15.
  EXPECT_EQ(Pixel(f, 80, 4 * 16 + 11), 1);
  EXPECT_EQ(Pixel(f, 80, 4 * 16 + 12), 12);
  EXPECT_EQ(Pixel(f, 87, 4 * 16 + 15), 12);
  machine.video().SetCursorType(8, 0);  // start below end: hidden
  f = renderer.Render();
  EXPECT_EQ(Pixel(f, 80, 4 * 16 + 12), 1);
}

TEST_F(Renderer, MonochromeModeUsesItsOwnAttributesAndNineDotCells) {
  machine.video().SetVideoMode(7);
  machine.video().SetCursorType(0x20, 0);
  Put(0, 0, ' ', 0x70);   // reverse video
  Put(1, 0, 0xC4, 0x07);  // a line character joins its neighbour through column 9
  host::FrameView f = renderer.Render();
  EXPECT_EQ(f.width, 720);
  // 0x70 puts colour 7 in the background, so a space fills its cell with it.
  EXPECT_EQ(Pixel(f, 4, 4), 7);
  const uint8_t* line = Glyph8x16(0xC4);
  // Cell 1 starts at pixel 9, so pixel 17 is its ninth dot. The glyph has only eight columns; the
  // search finds a row whose rightmost bit is set, which the ninth dot must continue.
  for (int y = 0; y < 16; ++y) {
    if (line[y] & 1) {
      EXPECT_EQ(Pixel(f, 9 + 8, y), 7);
      break;
    }
  }
  EXPECT_EQ(f.palette[7], (host::Rgb{0xAA, 0xAA, 0xAA}));
}

TEST_F(Renderer, CgaGraphicsModesAreDrawnFromTheirBytes) {
  machine.video().SetVideoMode(4);
  machine.video().SetColourOrPalette(1, 1);
  machine.video().SetColourOrPalette(0, 1);         // background blue
  // Two bits per pixel, leftmost pixel in the high bits: 0xE4 is 11 10 01 00.
  machine.memory().PokeByte(0xB800, 0x0000, 0xE4);  // pixels 3, 2, 1, 0 on row 0
  machine.memory().PokeByte(0xB800, 0x2000, 0x40);  // pixel 1 on row 1 (odd bank)
  host::FrameView f = renderer.Render();
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  // With palette 1, pixel values 3, 2 and 1 show as colours 7, 5 and 3, and value 0 shows the
  // background colour set above, 1.
  EXPECT_EQ(Pixel(f, 0, 0), 7);
  EXPECT_EQ(Pixel(f, 1, 0), 5);
  EXPECT_EQ(Pixel(f, 2, 0), 3);
  EXPECT_EQ(Pixel(f, 3, 0), 1);
  EXPECT_EQ(Pixel(f, 0, 1), 3);
  machine.video().SetVideoMode(6);
  // Mode 6 has one bit per pixel, so 0x80 lights only the leftmost; a set bit shows as colour 15.
  machine.memory().PokeByte(0xB800, 0, 0x80);
  f = renderer.Render();
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(Pixel(f, 0, 0), 15);
  EXPECT_EQ(Pixel(f, 1, 0), 0);
}

TEST_F(Renderer, EgaGraphicsModesAreDrawnFromThePlanesThroughThePalette) {
  machine.video().SetVideoMode(13);
  machine.video().WriteDot(0, 0, 9);
  machine.video().WriteDot(319, 199, 1);
  // Set after the dots are drawn: the pixel must keep index 1 while the palette entry behind it
  // turns white.
  machine.video().SetPaletteRegister(1, 0x3F);
  host::FrameView f = renderer.Render();
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(Pixel(f, 0, 0), 9);
  EXPECT_EQ(Pixel(f, 319, 199), 1);
  EXPECT_EQ(f.palette[1], (host::Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Pixel(f, 1, 0), 0);
  // 640 x 350, and mode 15's two planes: video and intensity.
  machine.video().SetVideoMode(15);
  // 5 sets bits 0 and 2, video with intensity, and should come out white; 1 sets video alone and
  // should come out grey.
  machine.video().WriteDot(10, 349, 5);
  machine.video().WriteDot(11, 349, 1);
  f = renderer.Render();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 350);
  // Compared through the palette, so the test does not fix which index the renderer uses for each
  // shade.
  EXPECT_EQ(f.palette[Pixel(f, 10, 349)], (host::Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.palette[Pixel(f, 11, 349)], (host::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(f.palette[Pixel(f, 12, 349)], (host::Rgb{0, 0, 0}));
}

TEST(TextDump, WritesRowsAsUtf8WithoutTrailingBlanks) {
  Machine machine(nullptr);
  TextScreen screen(machine);
  screen.Reset();
  for (uint8_t c : {218, 196, 191}) screen.WriteChar(c);
  screen.WriteChar(kCharNewLine);
  // These two spaces stay in the dump because a character follows them; only blanks at the end of
  // a row are dropped.
  screen.WriteText("Hello  ");
  screen.WriteChar(1);
  std::string dump = TextDump(machine);
  std::istringstream lines(dump);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(first, "\u250C\u2500\u2510");
  EXPECT_EQ(second, "Hello  \u263A");
  EXPECT_EQ(third, "");
  // One line end per text row, blank rows included.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

TEST(TextDump, FollowsThePageOnShowAndTheMonochromeMemory) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(7);
  // Mode 7 keeps its text at segment B000 instead of B800.
  machine.memory().PokeByte(0xB000, 0, 'M');
  EXPECT_EQ(TextDump(machine).substr(0, 2), "M\n");
  machine.video().SetVideoMode(1);
  // The character goes to page 3 only, so the dump finds it only by following the selected page.
  machine.video().SelectPage(3);
  machine.memory().PokeByte(machine.video().TextCellAddress(3, 0, 0), 'p');
  EXPECT_EQ(TextDump(machine).substr(0, 2), "p\n");
  machine.video().SetVideoMode(4);
  // A graphics screen with nothing drawn still gives 25 rows, all empty.
  EXPECT_EQ(TextDump(machine), std::string(25, '\n'));
}

TEST(TextDump, FileIsWrittenOrReportedAsFailed) {
  Machine machine(nullptr);
  machine.memory().PokeByte(0xB800, 0, 0xB0);
  std::string path = std::string(TEST_TMP_DIR) + "/dump.txt";
  ASSERT_TRUE(WriteTextDump(machine, path));
  std::ifstream file(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // U+2591 takes three bytes in UTF-8, so four bytes cover the character and the line end.
  EXPECT_EQ(content.substr(0, 4), "\u2591\n");
  EXPECT_FALSE(WriteTextDump(machine, std::string(TEST_TMP_DIR) + "/no/such/dir/dump.txt"));
}

// Code 0 reads as an ordinary space while 255 becomes a no-break space, so the two blanks stay
// distinct in Unicode.
TEST(Cp437, MapsPicturesLettersAndLines) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  } cases[] = {{0, U' '},        {1, U'\u263A'},   {13, U'\u266A'},  {65, U'A'},
               {127, U'\u2302'}, {130, U'\u00E9'}, {205, U'\u2550'}, {219, U'\u2588'},
               {227, U'\u03C0'}, {255, U'\u00A0'}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

TEST(GraphicsModeText, WrittenTextShowsInThePaletteColourOfItsForeground) {
  Machine machine(nullptr);
  TextScreen screen(machine);
  ScreenRenderer renderer(machine);
  screen.Reset();
  screen.SetMode(4);  // palette 0: colours 2, 4, 6
  // Foreground 2 is a pixel value here, not a colour number: it picks the second of palette 0's
  // colours, 4.
  screen.SetForeground(2);
  screen.WriteText("W");
  const uint8_t* glyph = Glyph8x8('W');
  int gx = -1, gy = -1;
  // The break leaves only the inner loop; gx < 0 in the outer condition ends the search after the
  // first row with a set pixel.
  for (int y = 0; y < 8 && gx < 0; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (glyph[y] & (0x80 >> x)) {
        gx = x;
        gy = y;
        break;
      }
    }
  }
  ASSERT_GE(gx, 0);
  host::FrameView f = renderer.Render();
  EXPECT_EQ(Pixel(f, gx, gy), 4);  // red
  EXPECT_EQ(screen.state().cursor_column, 1);
  // A new line at the bottom scrolls the picture: the W moves up one text row.
  screen.SetCursor(0, 24);
  // The W lands on row 24, and the return then scrolls it to row 23, whose pixels start at 23 * 8.
  screen.WriteText("W\r");
  f = renderer.Render();
  EXPECT_EQ(Pixel(f, gx, 23 * 8 + gy), 4);
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

TEST(GraphicsModeText, DumpReadsTheCharactersBackFromThePixels) {
  Machine machine(nullptr);
  TextScreen screen(machine);
  screen.Reset();
  // Mode 4 stores two bits per pixel and mode 6 one, so foreground 3 reads back as attribute 3 in
  // the first and 1 in the second.
  for (int mode : {4, 6}) {
    SCOPED_TRACE(mode);
    screen.SetMode(mode);
    screen.SetForeground(3);
    screen.WriteText("Mean 4.5");
    // Characters written by exclusive-or onto blank cells leave the plain glyph, so they must read
    // back like the others. 0xC4 also tests a code above 127.
    screen.state().xor_bit = 128;
    screen.WriteText(" \xC4");
    screen.state().xor_bit = 0;
    std::string dump = TextDump(machine);
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "Mean 4.5 \u2500");
    machine.video().SetCursorPosition(0, {1, 0});
    CharCell cell = machine.video().ReadCharAttr(0);
    EXPECT_EQ(cell.character, 'e');
    EXPECT_EQ(cell.attribute, mode == 4 ? 3 : 1);
  }
  screen.SetMode(16);  // the 8 x 14 glyphs of the 350-line modes read back too
  screen.WriteText("x");
  EXPECT_EQ(TextDump(machine), "x" + std::string(25, '\n'));
}

}  // namespace
}  // namespace pixrun
