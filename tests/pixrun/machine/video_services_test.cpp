// Scrolling, writing characters and the teletype service on text pages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pixrun/machine/machine.h"

namespace pixrun {
namespace {

// Checks the video services through the bytes they leave in video memory, or through the services
// that read cells and dots back. This fixture fills text page 0 with a known pattern before each
// test, so a moved cell shows where it came from by its letter and its old column by its
// attribute. The graphics tests further down build their own machine, set a mode first, and work
// out byte offsets and bit masks by hand.
class TextPage : public ::testing::Test {
 protected:
  void SetUp() override {
    m.video().SetVideoMode(3);
    // Every cell its own character: row r holds 'A' + r, attribute = column.
    for (uint8_t row = 0; row < 25; ++row) {
      for (uint8_t column = 0; column < 80; ++column) {
        // The address is linear: the character is at the address itself and its attribute in the
        // byte after it.
        uint32_t a = m.video().TextCellAddress(0, column, row);
        m.memory().PokeByte(a, uint8_t('A' + row));
        m.memory().PokeByte(a + 1, column);
      }
    }
  }
  uint8_t Char(int column, int row) {
    return m.memory().PeekByte(m.video().TextCellAddress(0, column, row));
  }
  uint8_t Attr(int column, int row) {
    return m.memory().PeekByte(m.video().TextCellAddress(0, column, row) + 1);
  }
  std::string Row(int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += char(Char(c, row));
    return s;
  }

  Machine m{nullptr};
};

TEST_F(TextPage, ScrollUpMovesOnlyTheWindowAndBlanksItsBottom) {
  // The arguments are lines, blank attribute, top, left, bottom and right, with both edges
  // included: rows 2 to 4, columns 5 to 10.
  m.video().ScrollUp(1, 0x1F, 2, 5, 4, 10);
  EXPECT_EQ(Char(5, 2), 'D');  // row 3 moved to row 2
  EXPECT_EQ(Char(10, 3), 'E');
  EXPECT_EQ(Attr(7, 3), 7);  // attributes move with the characters
  EXPECT_EQ(Row(4, 5, 10), "      ");
  EXPECT_EQ(Attr(5, 4), 0x1F);
  // Outside the window nothing changed.
  EXPECT_EQ(Char(4, 2), 'C');
  EXPECT_EQ(Char(11, 3), 'D');
  EXPECT_EQ(Char(5, 1), 'B');
  EXPECT_EQ(Char(5, 5), 'F');
}

TEST_F(TextPage, ScrollDownMovesTheOtherWay) {
  m.video().ScrollDown(2, 0x20, 10, 0, 14, 79);
  EXPECT_EQ(Row(10, 0, 2), "   ");
  EXPECT_EQ(Row(11, 0, 2), "   ");
  EXPECT_EQ(Attr(0, 11), 0x20);
  EXPECT_EQ(Char(0, 12), 'K');  // row 10 moved down two
  EXPECT_EQ(Char(79, 14), 'M');
  EXPECT_EQ(Char(0, 15), 'P');
}

TEST_F(TextPage, ZeroOrTooManyLinesBlankTheWholeWindow) {
  for (uint8_t lines : {0, 3, 200}) {
    // The previous round left the window blank, so the pattern is written again; otherwise the
    // later counts would pass without doing anything.
    SetUp();
    m.video().ScrollUp(lines, 0x70, 0, 0, 2, 79);
    EXPECT_EQ(Row(0, 0, 3), "    ") << int(lines);
    EXPECT_EQ(Row(2, 76, 79), "    ") << int(lines);
    EXPECT_EQ(Attr(40, 1), 0x70) << int(lines);
    EXPECT_EQ(Char(0, 3), 'D') << int(lines);
  }
}

TEST_F(TextPage, WindowEdgesBeyondTheScreenAreClamped) {
  // The window shrinks to rows 23 and 24, columns 78 and 79. Row 24's 'Y' moves up, and column 77
  // keeps its 'X'.
  m.video().ScrollUp(1, 0x07, 23, 78, 200, 200);
  EXPECT_EQ(Char(78, 23), 'Y');
  EXPECT_EQ(Char(79, 24), ' ');
  EXPECT_EQ(Char(77, 23), 'X');
}

TEST_F(TextPage, WriteCharAttrRepeatsFromTheCursorWithoutMovingIt) {
  m.video().SetCursorPosition(0, {78, 0});
  // Positions are given as column, then row. Four cells from column 78 are two on row 0 and two on
  // row 1.
  m.video().WriteCharAttr(0, '*', 0x4E, 4);
  EXPECT_EQ(Row(0, 78, 79), "**");
  EXPECT_EQ(Row(1, 0, 2), "**B");  // continues on the next row
  EXPECT_EQ(Attr(1, 1), 0x4E);
  EXPECT_EQ(m.video().GetCursorPosition(0).column, 78);
  CharCell cell = m.video().ReadCharAttr(0);
  EXPECT_EQ(cell.character, '*');
  EXPECT_EQ(cell.attribute, 0x4E);
}

TEST_F(TextPage, WritingStopsAtTheEndOfThePage) {
  m.video().SetCursorPosition(0, {79, 24});
  // One cell is left on the page; the other 499 repeats are dropped and do not wrap or run on.
  m.video().WriteCharAttr(0, '#', 0x07, 500);
  EXPECT_EQ(Char(79, 24), '#');
  EXPECT_EQ(m.memory().PeekByte(m.video().TextCellAddress(1, 0, 0)), ' ');  // page 1 untouched
}

TEST_F(TextPage, WriteCharOnlyKeepsTheAttribute) {
  m.video().SetCursorPosition(0, {9, 9});
  m.video().WriteCharOnly(0, 'z', 2);
  EXPECT_EQ(Row(9, 9, 11), "zzJ");
  EXPECT_EQ(Attr(9, 9), 9);
  EXPECT_EQ(Attr(10, 9), 10);
}

TEST_F(TextPage, TeletypeHandlesControlsAndScrollsAtTheBottom) {
  m.video().SetCursorPosition(0, {0, 24});
  // Backspace only moves the cursor: 'b' goes to column 1, the cursor steps back onto it, and 'c'
  // replaces it. Column 2 keeps the 'Y' of row 24.
  for (char c : std::string("ab\bc")) m.video().Teletype(uint8_t(c));
  EXPECT_EQ(Row(24, 0, 2), "acY");
  EXPECT_EQ(m.video().GetCursorPosition(0).column, 2);
  m.video().Teletype('\r');
  EXPECT_EQ(m.video().GetCursorPosition(0).column, 0);
  m.video().Teletype('\n');  // at the bottom: the screen scrolls
  EXPECT_EQ(m.video().GetCursorPosition(0).row, 24);
  EXPECT_EQ(Row(23, 0, 2), "acY");
  EXPECT_EQ(Row(24, 0, 2), "   ");
  EXPECT_EQ(Attr(0, 24), 0);  // the colour of the cell the cursor stood on
  EXPECT_EQ(Char(0, 0), 'B');
  // The last column wraps to the next line.
  m.video().SetCursorPosition(0, {79, 5});
  m.video().Teletype('q');
  EXPECT_EQ(Char(79, 5), 'q');
  EXPECT_EQ(m.video().GetCursorPosition(0).column, 0);
  EXPECT_EQ(m.video().GetCursorPosition(0).row, 6);
}

TEST(MachineVideo, GenerationChangesWithVideoWrites) {
  Machine m(nullptr);
  uint64_t before = m.video().VideoGeneration();
  // Only a change of the number carries meaning, so the checks compare for equal or not equal and
  // not for a certain step.
  m.memory().PokeByte(0x0100, 0, 1);  // ordinary memory
  EXPECT_EQ(m.video().VideoGeneration(), before);
  m.memory().PokeByte(0xB800, 10, 1);
  EXPECT_NE(m.video().VideoGeneration(), before);
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

// Pixel value at (x, y) of the 320 x 200 four-colour layout.
int CgaPixel(Machine& m, int x, int y) {
  // Even rows are in the first bank and odd rows 2000h further on, 80 bytes a row and four pixels
  // a byte. Pixel (5, 0) is in byte 1.
  uint8_t byte = m.memory().PeekByte(0xB800, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4));
  // The leftmost pixel has the top two bits: x = 5 is the second pixel of its byte, so the shift
  // is 6 - 2 = 4.
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

// The first set pixel of an 8 x 8 glyph.
std::pair<int, int> FirstSet(const uint8_t* glyph) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (glyph[y] & (0x80 >> x)) return {x, y};
    }
  }
  return {-1, -1};
}

TEST(CgaGraphicsText, CharactersAreDrawnInTheColourAndExclusiveOrUndoesThem) {
  Machine m(nullptr);
  m.video().SetVideoMode(4);
  m.video().SetCursorPosition(0, {2, 1});
  // The ROM table has 8 bytes a character, so 'H' (72) starts 576 bytes in, at F000:FCAE.
  const uint8_t* glyph = m.memory().data() + Linear(0xF000, 0xFA6E + 8 * 'H');
  auto [gx, gy] = FirstSet(glyph);
  // A blank glyph gives -1, and the checks below would then look at a pixel outside the character.
  ASSERT_GE(gx, 0);
  m.video().WriteCharAttr(0, 'H', 0x02, 1);
  EXPECT_EQ(CgaPixel(m, 16 + gx, 8 + gy), 2);
  m.video().WriteCharAttr(0, 'H', 0x83, 1);  // exclusive or with colour 3: 2 ^ 3 = 1
  EXPECT_EQ(CgaPixel(m, 16 + gx, 8 + gy), 1);
  m.video().WriteCharAttr(0, 'H', 0x83, 1);
  EXPECT_EQ(CgaPixel(m, 16 + gx, 8 + gy), 2);
}

TEST(CgaGraphicsText, UpperCharactersComeFromTheTableOfVector1F) {
  Machine m(nullptr);
  m.video().SetVideoMode(6);
  // A table at 2000:0000 whose character 128 is a solid block.
  for (int r = 0; r < 8; ++r) m.memory().PokeByte(0x2000, uint16_t(r), 0xFF);
  // Vector 1Fh is at 4 * 1Fh = 7Ch, offset word first, then segment. The table begins with
  // character 128, so that character uses its first 8 bytes.
  m.memory().PokeWord(0, 0x7C, 0x0000);
  m.memory().PokeWord(0, 0x7E, 0x2000);
  m.video().WriteCharAttr(0, 128, 1, 1);
  // Mode 6 has one bit a pixel, so each row of the character in column 0 is exactly one byte.
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(m.memory().PeekByte(0xB800, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80)), 0xFF) << y;
  }
}

TEST(CgaGraphicsText, ScrollingMovesPixelRowsOfTheWindow) {
  Machine m(nullptr);
  m.video().SetVideoMode(6);
  m.video().SetCursorPosition(0, {0, 1});
  m.video().WriteCharAttr(0, 128, 1, 1);  // ROM shape of character 128 on text row 1
  std::vector<uint8_t> row1;
  for (int y = 8; y < 16; ++y)
    row1.push_back(m.memory().PeekByte(0xB800, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80)));
  // One text line is 8 pixel rows. That is an even number, so every row stays in its own bank and
  // moves up 4 * 80 bytes there.
  m.video().ScrollUp(1, 0, 0, 0, 24, 79);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(m.memory().PeekByte(0xB800, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80)), row1[y])
        << y;
  }
  m.video().ScrollUp(0, 1, 0, 0, 24, 79);  // blank with colour 1: every pixel set
  // 1F3Fh is 99 * 80 + 79, the last byte of the even bank, so the fill reached the right edge of
  // row 198.
  EXPECT_EQ(m.memory().PeekByte(0xB800, 0x1F3F), 0xFF);
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

TEST(CgaDots, DotsLandInTheInterleavedBanksAndExclusiveOrFlipsThem) {
  Machine m(nullptr);
  m.video().SetVideoMode(4);
  struct Case {
    int x, y;
    uint8_t colour;
    uint16_t offset;
    uint8_t byte;
  } cases[] = {{0, 0, 3, 0x0000, 0xC0},
               {5, 0, 2, 0x0001, 0x20},
               {1, 1, 1, 0x2000, 0x10},
               {319, 199, 3, 0x2000 + 99 * 80 + 79, 0x03}};
  for (const Case& c : cases) {
    m.video().WriteDot(c.x, c.y, c.colour);
    EXPECT_EQ(m.memory().PeekByte(0xB800, c.offset), c.byte) << c.x << "," << c.y;
    EXPECT_EQ(m.video().ReadDot(c.x, c.y), c.colour);
  }
  // Bit 7 asks for exclusive or, and the low bits are the colour.
  m.video().WriteDot(0, 0, 0x81);  // 3 ^ 1
  EXPECT_EQ(m.video().ReadDot(0, 0), 2);
  m.video().WriteDot(320, 0, 3);  // off the screen: nothing
  m.video().WriteDot(-1, 5, 3);
  EXPECT_EQ(m.video().ReadDot(320, 0), 0);
  m.video().SetVideoMode(6);
  m.video().WriteDot(9, 2, 1);
  // With 8 pixels a byte, x = 9 is the second bit of byte 1, and y = 2 is the second row of the
  // even bank.
  EXPECT_EQ(m.memory().PeekByte(0xB800, 80 + 1), 0x40);
  EXPECT_EQ(m.video().ReadDot(9, 2), 1);
  m.video().SetVideoMode(3);
  m.video().WriteDot(0, 0, 1);  // text mode: no dots
  EXPECT_EQ(m.memory().PeekByte(0xB800, 0), ' ');
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

// The EGA modes keep their pixels in four planes, colour bit p in plane p.
TEST(EgaGraphics, DotsGoIntoThePlanesAndExclusiveOrFlipsThem) {
  Machine m(nullptr);
  m.video().SetVideoMode(16);
  const uint8_t* planes = m.video().EgaPlanes();
  m.video().WriteDot(9, 2, 0x0A);  // planes 1 and 3
  // The planes are not interleaved: row y starts at y * 80, and the same offset serves all four
  // planes.
  uint32_t offset = 2 * 80 + 1;
  EXPECT_EQ(planes[offset], 0);
  EXPECT_EQ(planes[VideoBios::kEgaPlaneBytes + offset], 0x40);
  EXPECT_EQ(planes[3 * VideoBios::kEgaPlaneBytes + offset], 0x40);
  EXPECT_EQ(m.video().ReadDot(9, 2), 0x0A);
  m.video().WriteDot(9, 2, 0x83);  // 10 ^ 3 = 9
  EXPECT_EQ(m.video().ReadDot(9, 2), 9);
  m.video().WriteDot(639, 349, 15);
  EXPECT_EQ(m.video().ReadDot(639, 349), 15);
  m.video().WriteDot(640, 0, 15);  // off the screen
  EXPECT_EQ(m.video().ReadDot(640, 0), 0);
  // Mode 15 has planes 0 and 2 only.
  m.video().SetVideoMode(15);
  m.video().WriteDot(0, 0, 15);
  // Planes 0 and 2 carry bits 1 and 4, so colour 15 is kept as 15 & 5 = 5.
  EXPECT_EQ(m.video().ReadDot(0, 0), 5);
  EXPECT_EQ(m.video().DotValue(7), 5);
}

TEST(EgaGraphics, CharactersScrollAndReadBackInEveryMode) {
  for (uint8_t mode : {13, 14, 16}) {
    Machine m(nullptr);
    m.video().SetVideoMode(mode);
    // Columns and character height differ between these modes, so the window and pixel positions
    // below are worked out from this record.
    const VideoModeInfo& info = m.video().ModeInfo();
    m.video().SetCursorPosition(0, {3, 2});
    m.video().WriteCharAttr(0, 'Q', 12, 1);
    EXPECT_EQ(m.video().CellAt(0, 3, 2).character, 'Q') << int(mode);
    EXPECT_EQ(m.video().CellAt(0, 3, 2).attribute, 12) << int(mode);
    // Scrolling the window up one line takes the character with it.
    m.video().ScrollUp(1, 0, 0, 0, 24, uint8_t(info.columns - 1));
    EXPECT_EQ(m.video().CellAt(0, 3, 1).character, 'Q') << int(mode);
    EXPECT_EQ(m.video().CellAt(0, 3, 2).character, ' ') << int(mode);
    // The same character by exclusive-or takes it away.
    m.video().SetCursorPosition(0, {3, 1});
    m.video().WriteCharAttr(0, 'Q', 0x80 | 12, 1);
    // Every pixel of the shape is back to 0, and an empty cell reads as a space.
    EXPECT_EQ(m.video().CellAt(0, 3, 1).character, ' ') << int(mode);
    // A blank in colour 2 fills the window's pixels.
    m.video().ScrollUp(0, 2, 5, 5, 6, 6);
    EXPECT_EQ(m.video().ReadDot(5 * 8, 5 * info.char_height), 2) << int(mode);
    // Column 5 starts at pixel 40, so pixel 39 lies just outside the window and must stay 0.
    EXPECT_EQ(m.video().ReadDot(5 * 8 - 1, 5 * info.char_height), 0) << int(mode);
  }
}

TEST(EgaGraphics, TheBackgroundServiceSetsPaletteRegisterZero) {
  Machine m(nullptr);
  m.video().SetVideoMode(13);
  m.video().SetColourOrPalette(0, 1);
  EXPECT_EQ(m.video().PaletteRegisters()[0], 0x01);
  m.video().SetColourOrPalette(0, 14);
  // The register does not hold the colour number itself: 14 is 8 + 6, and the bright bit 8 turns
  // into 38h, giving 38h + 6 = 3Eh.
  EXPECT_EQ(m.video().PaletteRegisters()[0], 0x3E);
}

}  // namespace
}  // namespace pixrun
