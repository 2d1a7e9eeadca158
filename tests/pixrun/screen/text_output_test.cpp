// The write-character routine: attributes, cursor movement, window wrapping and scrolling.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "pixrun/screen/font_output.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

// Feeds codes to WriteChar and WriteText and reads back the character and attribute bytes, the
// screen state and the BIOS cursor. The screen is reset to 40 columns by 25 rows before each test.
// Window writes the edges straight into the state and then moves the cursor to the top left
// corner, so that writing begins inside the new window. Char, Attr and Row look at page 0 only;
// the test of a hidden page works out its own addresses.
class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override { screen.Reset(); }
  uint8_t Char(int column, int row) {
    return machine.memory().PeekByte(
        machine.video().TextCellAddress(0, uint8_t(column), uint8_t(row)));
  }
  uint8_t Attr(int column, int row) {
    return machine.memory().PeekByte(
        machine.video().TextCellAddress(0, uint8_t(column), uint8_t(row)) + 1);
  }
  std::string Row(int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += char(Char(c, row));
    return s;
  }
  void Window(int left, int right, int top, int bottom) {
    ScreenState& s = screen.state();
    s.left = int16_t(left);
    s.right = int16_t(right);
    s.top = int16_t(top);
    s.bottom = int16_t(bottom);
    screen.SetCursor(left, top);
  }
  CursorPosition BiosCursor() { return machine.video().GetCursorPosition(0); }

  Machine machine{nullptr};
  TextScreen screen{machine};
};

TEST_F(TextOutput, StartsInFortyColumnsWithTheCursorHome) {
  EXPECT_EQ(machine.video().VideoMode(), 0);
  EXPECT_EQ(screen.state().right, 39);
  EXPECT_EQ(screen.state().attribute, 7);
  EXPECT_EQ(BiosCursor().column, 0);
}

TEST_F(TextOutput, CharactersTakeTheAttributeAndAdvanceTheCursor) {
  screen.SetForeground(14);
  screen.SetBackground(1);
  EXPECT_EQ(screen.state().attribute, 0x1E);
  screen.WriteText("Hi");
  EXPECT_EQ(Row(0, 0, 1), "Hi");
  EXPECT_EQ(Attr(0, 0), 0x1E);
  EXPECT_EQ(Attr(1, 0), 0x1E);
  // The cell under the cursor keeps its old attribute: colours change only where a character is
  // written.
  EXPECT_EQ(Attr(2, 0), 0x07);
  EXPECT_EQ(BiosCursor().column, 2);
  EXPECT_EQ(screen.state().cursor_column, 2);
  // 0x2C is cut to 0x0C, and background 1 stays in the high four bits, giving 0x1C.
  screen.SetForeground(0x2C);  // only the low four bits count
  EXPECT_EQ(screen.state().attribute, 0x1C);
}

TEST_F(TextOutput, ControlCodesMoveWithoutWriting) {
  screen.SetCursor(5, 5);
  struct Case {
    uint8_t code;
    // The expected positions build on each other: each code starts where the previous one left the
    // cursor, first at (5, 5).
    int column, row;
  } cases[] = {
      {kCharAdvance, 6, 5}, {kCharBack, 5, 5},       {kCharLineDown, 5, 6}, {kCharLineUp, 5, 5},
      {kCharNewLine, 0, 6}, {kCharReposition, 0, 6}, {kCharHome, 0, 0},
  };
  for (const Case& c : cases) {
    screen.WriteChar(c.code);
    EXPECT_EQ(screen.state().cursor_column, c.column) << int(c.code);
    EXPECT_EQ(screen.state().cursor_row, c.row) << int(c.code);
  }
  // Blank rows show that none of the codes left a picture character behind on its way.
  EXPECT_EQ(Row(5, 0, 9), "          ");
  EXPECT_EQ(Row(6, 0, 9), "          ");
}

TEST_F(TextOutput, CodesOutsideTheControlsAreCharacters) {
  screen.WriteChar(7);  // written as its picture, no bell
  screen.WriteChar(27);
  screen.WriteChar(200);
  EXPECT_EQ(Char(0, 0), 7);
  EXPECT_EQ(Char(1, 0), 27);
  EXPECT_EQ(Char(2, 0), 200);
}

TEST_F(TextOutput, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  // A window of columns 5 to 20 and rows 3 to 10 on a screen of dots.
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 40; ++c)
      machine.memory().PokeByte(machine.video().TextCellAddress(0, c, r), '.');
  }
  Window(5, 20, 3, 10);
  for (int line = 0; line < 9; ++line) {
    // The wrap comes with the sixteenth character itself, not with the next one, so each string
    // ends with the cursor already on a new row.
    screen.WriteText(std::string(16, char('a' + line)));  // exactly one window row
  }
  // Nine full rows into eight: each wrap past the bottom scrolls, so the first two went
  // away and the cursor waits at the start of a fresh bottom row.
  EXPECT_EQ(Row(3, 5, 20), std::string(16, 'c'));
  EXPECT_EQ(Row(9, 5, 20), std::string(16, 'i'));
  EXPECT_EQ(Row(10, 5, 20), std::string(16, ' '));
  EXPECT_EQ(screen.state().cursor_row, 10);
  EXPECT_EQ(screen.state().cursor_column, 5);
  EXPECT_EQ(Row(2, 0, 39), std::string(40, '.'));  // outside the window: untouched
  EXPECT_EQ(Row(11, 0, 39), std::string(40, '.'));
  EXPECT_EQ(Row(5, 0, 4), ".....");
  EXPECT_EQ(Row(5, 21, 39), std::string(19, '.'));
}

TEST_F(TextOutput, NewLineAtTheBottomScrollsWithTheBackgroundColour) {
  screen.SetBackground(4);
  screen.SetCursor(0, 24);
  screen.WriteText("last");
  screen.WriteChar(kCharNewLine);
  EXPECT_EQ(Row(23, 0, 3), "last");
  EXPECT_EQ(Row(24, 0, 3), "    ");
  // The new row gets background 4 with foreground 0, not the current attribute 0x47.
  EXPECT_EQ(Attr(0, 24), 0x40);  // background only
  EXPECT_EQ(screen.state().cursor_row, 24);
}

TEST_F(TextOutput, HoldScrollOverwritesTheBottomLine) {
  screen.SetCursor(0, 24);
  screen.WriteText("first");
  screen.hold_scroll = true;
  screen.WriteChar(kCharNewLine);
  screen.WriteText("over");
  // The return goes back to column 0 of the same row without clearing it, so the last letter of
  // "first" survives after "over".
  EXPECT_EQ(Row(24, 0, 4), "overt");
  EXPECT_EQ(Row(23, 0, 4), "     ");
}

TEST_F(TextOutput, BackAtTheLeftEdgeGoesUpAndScrollsDownAtTheTop) {
  Window(10, 19, 5, 8);
  machine.memory().PokeByte(machine.video().TextCellAddress(0, 12, 5), 'T');
  // The cursor stands in the top left corner, column 10 of row 5. Going back moves it to the right
  // edge, column 19, and since there is no row above, the window scrolls down and the T moves from
  // row 5 to row 6.
  screen.WriteChar(kCharBack);
  // Above the top row: the window scrolls down and the cursor stays on the top row.
  EXPECT_EQ(screen.state().cursor_column, 19);
  EXPECT_EQ(screen.state().cursor_row, 5);
  EXPECT_EQ(Char(12, 6), 'T');
  EXPECT_EQ(Char(12, 5), ' ');
}

TEST_F(TextOutput, LineStepAdvancesSeveralRows) {
  screen.state().line_step = 2;
  screen.WriteChar(kCharNewLine);
  EXPECT_EQ(screen.state().cursor_row, 2);
}

// The cursor stands on the bottom row, so a step of n lies n rows past it and scrolls n times.
// With step 2, rows a, b, c, d become c, d and two blanks. From 4 on, the window's height, nothing
// is left.
TEST_F(TextOutput, ALineStepPastTheBottomScrollsOneLinePerRowBeyondIt) {
  struct Case {
    int line_step;
    const char* rows_5_to_8;  // first column of each window row afterwards
  } cases[] = {
      {1, "bcd "}, {2, "cd  "},     {3, "d   "},
      {4, "    "}, {30000, "    "},  // more than the window's height: blank, at no extra cost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_step);
    Window(0, 39, 5, 8);
    // The last line has no return, which keeps the cursor on row 8 until the step under test is
    // taken.
    for (const char* line : {"a\r", "b\r", "c\r", "d"}) screen.WriteText(line);
    screen.state().line_step = int16_t(c.line_step);
    screen.WriteChar(kCharNewLine);
    std::string column;
    for (int row = 5; row <= 8; ++row) column += char(Char(0, row));
    EXPECT_EQ(column, c.rows_5_to_8);
    EXPECT_EQ(screen.state().cursor_row, 8);
    EXPECT_EQ(Char(0, 4), ' ');  // above the window: untouched
    // The step stays in the state, and the returns of the next round must move one row each, so it
    // goes back to 1.
    screen.state().line_step = 1;
    screen.WriteChar(kCharClearWindow);
  }
}

TEST_F(TextOutput, ClearWindowBlanksTheWindowAndHomes) {
  // The last row wraps and scrolls once, so row 24 ends up blank, but the rows checked below are
  // full of x.
  for (int r = 0; r < 25; ++r) screen.WriteText(std::string(40, 'x'));
  Window(2, 5, 1, 2);
  screen.SetBackground(2);
  screen.WriteChar(kCharClearWindow);
  // The x on each side, columns 1 and 6, shows that the clear stops at the window's edges.
  EXPECT_EQ(Row(1, 1, 6), "x    x");
  EXPECT_EQ(Row(2, 1, 6), "x    x");
  EXPECT_EQ(Attr(2, 1), 0x20);
  EXPECT_EQ(Row(3, 2, 5), "xxxx");
  EXPECT_EQ(screen.state().cursor_column, 2);
  EXPECT_EQ(screen.state().cursor_row, 1);
}

TEST_F(TextOutput, ClearingAHiddenPageWritesSpacesThere) {
  screen.state().write_page = 1;
  Window(0, 3, 0, 1);
  screen.SetCursor(0, 0);
  // Four columns by two rows: the fifth y is the first on row 1, the cell read next.
  for (int i = 0; i < 8; ++i) screen.WriteChar('y');
  EXPECT_EQ(machine.memory().PeekByte(machine.video().TextCellAddress(1, 0, 1)), 'y');
  EXPECT_EQ(Char(0, 0), ' ');  // page 0 (on show) untouched
  screen.WriteChar(kCharClearWindow);
  EXPECT_EQ(machine.memory().PeekByte(machine.video().TextCellAddress(1, 3, 1)), ' ');
  // The BIOS keeps a cursor for each page, so the homing has to show in page 1's own.
  EXPECT_EQ(machine.video().GetCursorPosition(1).column, 0);
  EXPECT_EQ(machine.video().GetCursorPosition(1).row, 0);
}

TEST_F(TextOutput, SetModeChoosesWindowWidthAndScreenSize) {
  struct Case {
    int mode;
    uint8_t bios_mode;
    int right, width, height;
  } cases[] = {
      {0, 0, 39, 320, 200},   {1, 1, 39, 320, 200},   {2, 2, 79, 320, 200},   {3, 3, 79, 320, 200},
      {4, 4, 39, 320, 200},   {5, 4, 39, 320, 200},   {6, 6, 79, 640, 200},   {7, 7, 39, 320, 200},
      {13, 13, 39, 320, 200}, {14, 14, 79, 640, 200}, {16, 16, 79, 640, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Planted so that the later check for column 0 shows the mode change moving the cursor.
    screen.state().cursor_column = 9;
    screen.SetMode(c.mode);
    EXPECT_EQ(machine.video().VideoMode(), c.bios_mode);
    EXPECT_EQ(screen.state().mode, c.mode);
    EXPECT_EQ(screen.state().right, c.right);
    EXPECT_EQ(screen.state().bottom, 24);
    EXPECT_EQ(screen.state().screen_width, c.width);
    EXPECT_EQ(screen.state().screen_height, c.height);
    EXPECT_EQ(screen.state().cursor_shape, 95);
    EXPECT_EQ(screen.state().cursor_column, 0);
  }
  screen.SetMode(4);
  EXPECT_EQ(machine.video().CgaPalette(), 0);
  // Modes 4 and 5 share BIOS mode 4 and differ in the palette, 0 for one and 1 for the other.
  screen.SetMode(5);
  EXPECT_EQ(machine.video().CgaPalette(), 1);
}

TEST_F(TextOutput, AdapterLetterSetsTheEquipmentBit) {
  screen.SetMode(7, 'm');
  EXPECT_EQ(machine.memory().PeekByte(0, 0x410) & 0x10, 0x10);
  screen.SetMode(3, 'c');
  EXPECT_EQ(machine.memory().PeekByte(0, 0x410) & 0x10, 0);
}

TEST_F(TextOutput, FontOutputAndPrinterEchoSeeEveryCode) {
  std::string printed;
  screen.printer_echo = [&](uint8_t c) { printed += char(c); };
  screen.WriteText("a\r");
  // The echo adds a line feed to the return, which the screen itself does not need.
  EXPECT_EQ(printed, "a\r\n");
  screen.SetMode(4);
  // A font whose glyphs are all blank: the BIOS writes no character.
  std::vector<uint8_t> font(32 + 96 * 2, 0);
  font[0] = 'f';
  font[3] = 8;
  font[4] = 1;
  font[5] = 1;
  for (int g = 0; g < 96; ++g) font[32 + 2 * g] = 5;  // five pixels wide
  // The span points into the vector, which must therefore outlive the writing below.
  SelectFont(screen, [&font] { return std::span<uint8_t>(font); }, {1, 2, 3});
  screen.WriteText("bc");
  EXPECT_EQ(printed, "a\r\n\fbc");  // the clear of the mode, then the text
  // With a font selected the column advances by glyph widths, 5 + 5 = 10, instead of by one per
  // character.
  EXPECT_EQ(screen.state().cursor_column, 10);
  EXPECT_EQ(machine.video().CellAt(0, 0, 0).character, ' ');
}

}  // namespace
}  // namespace pixrun
