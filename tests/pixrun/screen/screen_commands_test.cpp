// The TS screen operations on the text screen, checked in video memory: boxes, windows,
// positioned text, pages, colours, cursor shapes and video modes.
#include <gtest/gtest.h>

#include <string>

#include "pixrun/screen/screen_commands.h"

namespace pixrun {
namespace {

// Runs single-letter screen operations on a TextScreen and checks what they leave in video memory,
// the machine's video registers and ScreenState. Run looks the letter up in kScreenSubCommands
// through Command, fills the arguments in order and hands the result to ApplyScreenCommand. Cell
// then reads the character and attribute back from memory, so a check doesn't depend on the
// screen's own record of what it wrote. Most fixture tests chain several operations on one screen,
// where each step relies on the window, page, mode and cursor left by the one before.
// FindSubCommand's result is used without a check, so a letter must be in the table.
ScreenCommand Command(char letter, std::initializer_list<int> args = {}, std::string text = "") {
  ScreenCommand c;
  c.operation = FindSubCommand(kScreenSubCommands, uint8_t(letter))->operation;
  for (int a : args) c.args[size_t(c.arg_count++)] = a;
  c.text = std::move(text);
  return c;
}

class ScreenCommands : public ::testing::Test {
 protected:
  void SetUp() override { screen.Reset(); }
  void Run(char letter, std::initializer_list<int> args = {}, std::string text = "") {
    ApplyScreenCommand(screen, Command(letter, args, std::move(text)));
  }
  // Each text cell takes two bytes, the character first and its attribute right after it. The page
  // defaults to 0, so a test that writes a hidden page must name it here.
  CharCell Cell(int column, int row, int page = 0) {
    uint32_t at = machine.video().TextCellAddress(uint8_t(page), uint8_t(column), uint8_t(row));
    return {machine.memory().PeekByte(at), machine.memory().PeekByte(at + 1)};
  }
  uint8_t Char(int column, int row) { return Cell(column, row).character; }
  std::string Row(int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += char(Char(c, row));
    return s;
  }
  std::pair<int, int> CursorAt() const {
    return {screen.state().cursor_column, screen.state().cursor_row};
  }

  // Must stay declared before screen: members are built in this order, and screen is constructed
  // on this machine.
  Machine machine{nullptr};
  TextScreen screen{machine};
};

TEST_F(ScreenCommands, SingleLineFrameTenWideFiveHigh) {
  screen.SetForeground(14);
  screen.SetCursor(2, 3);
  // Arguments are line style, width and height, with the corners counted in: from column 2, width
  // 10 ends at 2 + 10 - 1 = 11, and from row 3, height 5 ends at row 7.
  Run('r', {1, 10, 5});
  EXPECT_EQ(Char(2, 3), 218);
  EXPECT_EQ(Char(11, 3), 191);
  EXPECT_EQ(Char(11, 7), 217);
  EXPECT_EQ(Char(2, 7), 192);
  for (int x = 3; x <= 10; ++x) {
    EXPECT_EQ(Char(x, 3), 196) << x;
    EXPECT_EQ(Char(x, 7), 196) << x;
    EXPECT_EQ(Char(x, 5), 0x20) << "inside untouched " << x;
  }
  for (int y = 4; y <= 6; ++y) {
    EXPECT_EQ(Char(2, y), 179) << y;
    EXPECT_EQ(Char(11, y), 179) << y;
  }
  EXPECT_EQ(Char(12, 3), 0x20);
  EXPECT_EQ(Cell(2, 3).attribute, 14);
  EXPECT_EQ(CursorAt(), std::make_pair(2, 3));
}

// A width or height of 1 leaves no room for corners, so the box becomes a plain line: 179 down
// five rows, then 205 across ten columns.
TEST_F(ScreenCommands, VerticalBarAndDoubleHorizontalLine) {
  screen.SetCursor(5, 0);
  Run('r', {1, 1, 5});
  for (int y = 0; y < 5; ++y) EXPECT_EQ(Char(5, y), 179) << y;
  EXPECT_EQ(Char(5, 5), 0x20);
  screen.SetCursor(10, 10);
  Run('r', {2, 10, 1});
  for (int x = 10; x < 20; ++x) EXPECT_EQ(Char(x, 10), 205) << x;
  EXPECT_EQ(Char(20, 10), 0x20);
  EXPECT_EQ(Char(10, 11), 0x20);
}

// A box that would leave the window ends at its right and bottom edges, and drawing in
// the bottom-right corner does not scroll the window.
TEST_F(ScreenCommands, BoxIsLimitedToTheWindowAndNeverScrolls) {
  // Sits on the top row as a marker: one scroll of the window would carry it away.
  screen.WriteText("keep");
  screen.SetCursor(35, 22);
  // Unclipped, this box would span columns 35 to 44 and rows 22 to 31. Its right and bottom
  // corners are drawn on the edges instead, at column 39 and row 24.
  Run('r', {2, 10, 10});
  EXPECT_EQ(Char(35, 22), 201);
  EXPECT_EQ(Char(39, 22), 187);
  EXPECT_EQ(Char(39, 24), 188);
  EXPECT_EQ(Char(35, 24), 200);
  EXPECT_EQ(Row(0, 0, 3), "keep");
  EXPECT_EQ(CursorAt(), std::make_pair(35, 22));
}

// With a first argument of 0 the second one picks the character: 4 and 6 give an asterisk, 0 and 7
// a space. Styles such as 7 and -1 fall to the double-line set, whose 188 is the corner style 2
// draws above.
TEST_F(ScreenCommands, BoxCharacterSets) {
  EXPECT_EQ(BoxCharactersFor(0, 0).horizontal, ' ');
  EXPECT_EQ(BoxCharactersFor(0, 4).top_left, '*');
  EXPECT_EQ(BoxCharactersFor(0, 6).vertical, '*');
  EXPECT_EQ(BoxCharactersFor(0, 7).vertical, ' ');
  EXPECT_EQ(BoxCharactersFor(1, 3).bottom_left, 192);
  EXPECT_EQ(BoxCharactersFor(7, 3).bottom_right, 188);
  EXPECT_EQ(BoxCharactersFor(-1, 3).vertical, 186);
}

TEST_F(ScreenCommands, TextAtTheWindowCornerWithSlashLinesReturnsTheCursor) {
  // The window arguments run left, right, top, bottom: columns 5 to 20 and rows 3 to 10.
  Run('v', {5, 20, 3, 10});
  Run('g', {0, 0});
  Run('a', {}, "Hello/World");
  EXPECT_EQ(Row(3, 5, 9), "Hello");
  EXPECT_EQ(Row(4, 5, 9), "World");
  EXPECT_EQ(CursorAt(), std::make_pair(5, 3));
}

// Offsets are added to the window's corner and then limited to its edges: (2, 1) gives 5 + 2 = 7
// and 3 + 1 = 4, (15, 7) lands exactly on the far corner, and (100, 100) is held there. The BIOS
// cursor of page 0 must follow the screen's own.
TEST_F(ScreenCommands, GoToCountsFromTheWindowCornerWithinItsEdges) {
  Run('v', {5, 20, 3, 10});
  struct Case {
    int x, y, column, row;
  } cases[] = {{0, 0, 5, 3}, {2, 1, 7, 4}, {-3, -1, 5, 3}, {100, 100, 20, 10}, {15, 7, 20, 10}};
  for (const Case& c : cases) {
    Run('g', {c.x, c.y});
    EXPECT_EQ(CursorAt(), std::make_pair(c.column, c.row)) << c.x << "," << c.y;
    CursorPosition bios = machine.video().GetCursorPosition(0);
    EXPECT_EQ(bios.column, c.column);
    EXPECT_EQ(bios.row, c.row);
  }
}

// Text wraps at the window's right edge and only the window's rows scroll.
TEST_F(ScreenCommands, WindowWrapsAndScrollsOnlyItsRows) {
  screen.SetCursor(0, 2);
  screen.WriteText("above");
  screen.SetCursor(0, 11);
  screen.WriteText("below");
  Run('v', {5, 20, 3, 10});
  // The window has eight rows, 3 to 10. Nine line ends starting from row 3 would reach row 12, so
  // it scrolls twice and leaves the cursor on an empty row 10.
  for (int i = 0; i < 9; ++i) {
    screen.WriteText("line" + std::to_string(i));
    screen.WriteChar(kCharNewLine);
  }
  EXPECT_EQ(Row(2, 0, 4), "above");
  EXPECT_EQ(Row(11, 0, 4), "below");
  EXPECT_EQ(Row(3, 5, 9), "line2");  // lines 0 and 1 scrolled out of the top
  EXPECT_EQ(Row(9, 5, 9), "line8");
  EXPECT_EQ(Row(10, 5, 9), "     ");
  screen.WriteText(std::string(20, 'w'));
  // 16 fit on the bottom row; the wrap scrolls the window and the rest start a new row.
  EXPECT_EQ(Row(9, 5, 20), std::string(16, 'w'));
  EXPECT_EQ(Row(10, 5, 9), "wwww ");
  EXPECT_EQ(Char(21, 9), 0x20);
  EXPECT_EQ(Char(4, 9), 0x20);
}

TEST_F(ScreenCommands, WindowLimitsAndTheSwapBack) {
  screen.SetCursor(7, 8);
  // A right or bottom edge before its opposite is raised to it, which leaves a window of one cell
  // at column 30, row 20.
  Run('v', {30, 10, 20, 2});  // right before left, bottom above top
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.left, 30);
  EXPECT_EQ(s.right, 30);
  EXPECT_EQ(s.top, 20);
  EXPECT_EQ(s.bottom, 20);
  EXPECT_EQ(CursorAt(), std::make_pair(30, 20));
  Run('v', {-4, 99, -1, 99});
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 39);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.bottom, 24);
  Run('v', {5, 20, 3, 10});
  screen.SetCursor(9, 9);
  // Without arguments, v exchanges the current window and cursor with the stored pair, so a second
  // call undoes the first.
  Run('v');  // back to the whole screen with its cursor
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 39);
  EXPECT_EQ(CursorAt(), std::make_pair(0, 0));
  Run('v');  // and again to the small window with its cursor
  EXPECT_EQ(s.left, 5);
  EXPECT_EQ(s.bottom, 10);
  EXPECT_EQ(CursorAt(), std::make_pair(9, 9));
}

TEST_F(ScreenCommands, ModesSetColumnsSizesAndPalettes) {
  // Mode 5 is BIOS mode 4 with palette 1. A palette of -1 marks modes whose palette isn't checked.
  struct Case {
    int mode;
    int bios_mode, max_column, width, height, palette;
  } cases[] = {{4, 4, 39, 320, 200, 0},  {5, 4, 39, 320, 200, 1},  {7, 7, 39, 320, 200, -1},
               {3, 3, 79, 320, 200, -1}, {6, 6, 79, 640, 200, -1}, {0, 0, 39, 320, 200, -1}};
  for (const Case& c : cases) {
    // Moves the cursor off the corner so that the (0, 0) expected below can only come from the
    // mode change.
    screen.SetCursor(3, 3);
    Run('m', {c.mode});
    const ScreenState& s = screen.state();
    EXPECT_EQ(machine.video().VideoMode(), c.bios_mode) << c.mode;
    EXPECT_EQ(s.max_column, c.max_column) << c.mode;
    EXPECT_EQ(s.right, c.max_column) << c.mode;
    EXPECT_EQ(s.screen_width, c.width) << c.mode;
    EXPECT_EQ(s.screen_height, c.height) << c.mode;
    EXPECT_EQ(s.cursor_shape, 95) << c.mode;
    EXPECT_EQ(CursorAt(), std::make_pair(0, 0)) << c.mode;
    if (c.palette >= 0) {
      EXPECT_EQ(machine.video().CgaPalette(), c.palette) << c.mode;
    }
  }
}

TEST_F(ScreenCommands, ModeLetterChoosesTheDisplayInTheEquipmentByte) {
  ScreenCommand c = Command('m', {7});
  c.adapter = 'm';
  ApplyScreenCommand(screen, c);
  // In the BIOS equipment byte, bits 4 and 5 are both set for a monochrome display, while
  // 80-column colour sets only bit 5. Bit 4 alone therefore tells the two apart.
  EXPECT_EQ(machine.memory().PeekByte(0, 0x410) & 0x10, 0x10);
  c = Command('m', {3});
  c.adapter = 'c';
  ApplyScreenCommand(screen, c);
  EXPECT_EQ(machine.memory().PeekByte(0, 0x410) & 0x10, 0);
}

TEST_F(ScreenCommands, PagesShownAndWritten) {
  Run('m', {3});
  // The first argument is the page shown, the second the page written. With one argument, as in
  // the later call, both become that page.
  Run('p', {0, 1});
  screen.WriteText("hidden");
  EXPECT_EQ(machine.video().ActivePage(), 0);
  EXPECT_EQ(Cell(0, 0, 1).character, 'h');
  EXPECT_EQ(Cell(0, 0, 0).character, 0x20);
  Run('p', {1});
  EXPECT_EQ(machine.video().ActivePage(), 1);
  EXPECT_EQ(screen.state().write_page, 1);
  // Clearing a hidden page writes spaces over its window.
  Run('p', {0, 1});
  screen.WriteChar(kCharClearWindow);
  EXPECT_EQ(Cell(0, 0, 1).character, 0x20);
}

TEST_F(ScreenCommands, ColoursBorderAndPalette) {
  // Only the low four bits reach the attribute: 18 becomes 2, and with background 3 the byte is
  // 0x32. In the same way 17 selects palette register 1 below.
  Run('f', {18});
  Run('b', {3});
  screen.WriteText("x");
  EXPECT_EQ(Cell(0, 0).attribute, 0x32);
  Run('f', {17, 4});
  EXPECT_EQ(machine.video().PaletteRegisters()[1], 4);
  Run('x', {33});
  EXPECT_EQ(machine.video().BorderColour(), 1);
  Run('m', {4});
  Run('b', {21});  // modes 4 and 5 also set the background colour of the screen
  EXPECT_EQ(machine.video().BorderColour(), 21);
}

TEST_F(ScreenCommands, CursorShapesLineStepAndExclusiveOr) {
  struct Case {
    int shape, start, end;
  } cases[] = {{0, 8, 0}, {1, 6, 7}, {2, 0, 8}, {9, 0, 8}, {1, 6, 7}, {-1, 6, 7}};
  for (const Case& c : cases) {
    Run('c', {c.shape});
    EXPECT_EQ(machine.video().CursorStartLine(), c.start) << c.shape;
    EXPECT_EQ(machine.video().CursorEndLine(), c.end) << c.shape;
  }
  // A step of 0 is raised to 1, so a new line still moves down.
  Run('l', {0});
  EXPECT_EQ(screen.state().line_step, 1);
  Run('l', {2});
  screen.WriteChar(kCharNewLine);
  EXPECT_EQ(CursorAt(), std::make_pair(0, 2));
  // The argument acts as a switch: 5 is stored as 128, not as 5.
  Run('o', {5});
  EXPECT_EQ(screen.state().xor_bit, 128);
  Run('o', {0});
  EXPECT_EQ(screen.state().xor_bit, 0);
}

TEST_F(ScreenCommands, GraphicsCursorDrawnTwiceIsGone) {
  Run('m', {4});
  // The toggle draws at the cursor, so the position has to be set first. Drawing twice in the same
  // cell restores it.
  Run('g', {3, 2});
  CharCell before = machine.video().CellAt(0, 3, 2);
  ToggleGraphicsCursor(screen);
  CharCell shown = machine.video().CellAt(0, 3, 2);
  EXPECT_EQ(shown.character, '_');
  EXPECT_EQ(shown.attribute & 3, 3);
  ToggleGraphicsCursor(screen);
  EXPECT_EQ(machine.video().CellAt(0, 3, 2).character, before.character);
  // Text modes keep the hardware cursor: video memory is left alone.
  Run('m', {0});
  ToggleGraphicsCursor(screen);
  EXPECT_EQ(Char(0, 0), 0x20);
}

// With modifier H, text that runs past the bottom row overwrites it instead of scrolling.
TEST_F(ScreenCommands, HeldTextOverwritesTheBottomRow) {
  screen.WriteText("top");
  Run('g', {0, 24});
  ScreenCommand c = Command('a', {}, "one/two");
  c.hold_scroll = true;
  ApplyScreenCommand(screen, c);
  EXPECT_EQ(Row(0, 0, 2), "top");
  EXPECT_EQ(Row(24, 0, 2), "two");
  c.hold_scroll = false;
  // The same command can run again because a puts the cursor back at its start, row 24. This time
  // the slash scrolls one row, moving "one" to row 23 and "top" off the screen.
  ApplyScreenCommand(screen, c);
  EXPECT_EQ(Row(23, 0, 2), "one");
  EXPECT_EQ(Row(24, 0, 2), "two");
  EXPECT_EQ(Row(0, 0, 2), "   ");  // scrolled away
}

}  // namespace
}  // namespace pixrun

namespace pixrun {
namespace {

// Any argument a lesson computes reaches these operations: extreme values must leave the
// window inside the screen, and writing afterwards must stay inside video memory.
TEST(ScreenCommandExtremes, KeepTheWindowOnTheScreen) {
  const int values[] = {-32768, -1, 0, 1, 7, 13, 15, 16, 24, 79, 255, 256, 32767};
  for (char letter : std::string("lcpofbxmgrva")) {
    for (int value : values) {
      // A new machine for each pair of letter and value keeps one extreme argument from hiding the
      // effect of another.
      Machine machine{nullptr};
      TextScreen screen{machine};
      screen.Reset();
      ScreenCommand c = Command(letter, {value, value, value, value});
      if (letter == 'a') c.text = "ab/cd";
      ApplyScreenCommand(screen, c);
      screen.WriteText("text\rmore\x0c");
      // Swaps in the other stored window, so the limits below are checked on that one, against the
      // column and row limits of whatever mode the operation left.
      ApplyScreenCommand(screen, Command('v'));
      const ScreenState& s = screen.state();
      EXPECT_GE(s.left, 0) << letter << value;
      EXPECT_LE(s.left, s.right) << letter << value;
      EXPECT_LE(s.right, s.max_column) << letter << value;
      EXPECT_GE(s.top, 0) << letter << value;
      EXPECT_LE(s.top, s.bottom) << letter << value;
      EXPECT_LE(s.bottom, s.max_row) << letter << value;
    }
  }
}

}  // namespace
}  // namespace pixrun
