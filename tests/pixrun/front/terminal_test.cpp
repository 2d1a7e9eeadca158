// The terminal back end's pieces: key decoding and painting the text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>

#include "pixrun/front/terminal_keys.h"
#include "pixrun/front/terminal_painter.h"

namespace pixrun {
namespace {

std::optional<host::PcKey> DecodeOne(const std::string& bytes) {
  TerminalKeyDecoder decoder;
  decoder.Feed(bytes);
  std::optional<host::PcKey> key = decoder.Next(true);
  EXPECT_FALSE(decoder.Next(true)) << "more than one key in " << bytes;
  return key;
}

TEST(TerminalKeys, SequencesBecomeTheKeysTheScriptNamesGive) {
  struct Case {
    std::string bytes;
    std::string name;
  } cases[] = {
      {"a", "a"},
      {"Z", "Z"},
      {"\r", "Enter"},
      {"\n", "Enter"},
      {"\x7f", "Backspace"},
      {"\t", "Tab"},
      {"\x03", "Ctrl-C"},
      {"\x1b", "Esc"},
      {"\x1b[A", "Up"},
      {"\x1b[B", "Down"},
      {"\x1b[C", "Right"},
      {"\x1b[D", "Left"},
      {"\x1bOA", "Up"},
      {"\x1b[H", "Home"},
      {"\x1b[F", "End"},
      {"\x1b[1~", "Home"},
      {"\x1b[4~", "End"},
      {"\x1b[2~", "Ins"},
      {"\x1b[3~", "Del"},
      {"\x1bOP", "F1"},
      {"\x1bOS", "F4"},
      {"\x1b[15~", "F5"},
      {"\x1b[21~", "F10"},
      {"\x1bx", "Alt-X"},
      {"\x1bm", "Alt-M"},
      {"\x1bp", "Alt-P"},
      {" ", "Space"},
  };
  for (const Case& c : cases) {
    std::optional<host::PcKey> expected = host::KeyFromName(c.name);
    ASSERT_TRUE(expected) << c.name;
    EXPECT_EQ(DecodeOne(c.bytes), expected) << c.name;
  }
}

TEST(TerminalKeys, Utf8LettersBecomeTheirCodePageCharacters) {
  EXPECT_EQ(DecodeOne("\xC3\xA9"), (host::PcKey{130, 0}));      // é
  EXPECT_EQ(DecodeOne("\xE2\x94\x80"), (host::PcKey{196, 0}));  // ─
  EXPECT_FALSE(DecodeOne("\xE2\x82\xAC"));                      // € is not in code page 437
  // Broken and overlong sequences give no key (not NUL or a control), and what follows
  // them still arrives.
  for (const char* broken : {"\x81", "\xC0\x81", "\xE2\x82"}) {
    EXPECT_EQ(DecodeOne(std::string(broken) + "a"), (host::PcKey{'a', 0x1E})) << broken;
  }
}

TEST(TerminalKeys, ALoneEscapeWaitsForTheRestOfItsSequence) {
  TerminalKeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.Next(false));
  decoder.Feed("[B");
  EXPECT_EQ(decoder.Next(false), host::KeyFromName("Down"));
  decoder.Feed("\x1b[1");
  EXPECT_FALSE(decoder.Next(false));  // still incomplete
  decoder.Feed("5~q");
  EXPECT_EQ(decoder.Next(false), host::KeyFromName("F5"));
  EXPECT_EQ(decoder.Next(false), host::KeyFromName("q"));
}

TEST(TerminalKeys, UnknownSequencesAreDropped) {
  TerminalKeyDecoder decoder;
  decoder.Feed("\x1b[99~\x1b[Mk");
  EXPECT_EQ(decoder.Next(true), host::KeyFromName("k"));
  EXPECT_TRUE(decoder.Empty());
}

TEST(TerminalPainter, ColoursMapFromPcToAnsiNumbering) {
  EXPECT_EQ(AnsiColours(0x1E, false), "\x1b[0;93;44m");  // yellow on blue
  EXPECT_EQ(AnsiColours(0x07, false), "\x1b[0;37;40m");
  EXPECT_EQ(AnsiColours(0xC4, false), "\x1b[0;31;101m");  // red on bright red
  EXPECT_EQ(AnsiColours(0x70, true), "\x1b[0;30;47m");    // monochrome reverse
  EXPECT_EQ(AnsiColours(0x09, true), "\x1b[0;97;40;4m");  // bright underline
}

TEST(TerminalPainter, PaintsEverythingOnceThenOnlyWhatChanged) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(3);
  machine.memory().PokeByte(0xB800, 0, 'A');
  machine.memory().PokeByte(0xB800, 1, 0x1E);
  TerminalPainter painter;
  std::string first = painter.Paint(machine);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("\x1b[1;1H\x1b[0;93;44mA"), std::string::npos);
  EXPECT_EQ(painter.Paint(machine), "");

  machine.memory().PokeByte(machine.video().TextCellAddress(0, 5, 2),
                            0xC9);  // ╔ at row 3, column 6
  std::string second = painter.Paint(machine);
  EXPECT_NE(second.find("\x1b[3;6H\x1b[0;37;40m\u2554"), std::string::npos);
  EXPECT_EQ(second.find("A"), std::string::npos);
}

TEST(TerminalPainter, FortyColumnCellsTakeOneColumnEach) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(1);
  machine.video().SetCursorType(0x20, 0);
  machine.memory().PokeByte(machine.video().TextCellAddress(0, 3, 0), 0xC4);
  machine.memory().PokeByte(machine.video().TextCellAddress(0, 4, 0), 'x');
  TerminalPainter painter;
  std::string text = painter.Paint(machine);
  EXPECT_NE(text.find("   \u2500x "), std::string::npos);
  EXPECT_NE(text.find("\x1b[?25l"), std::string::npos);  // cursor hidden
}

TEST(TerminalPainter, CursorFollowsTheBiosCursor) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(3);
  TerminalPainter painter;
  painter.Paint(machine);
  machine.video().SetCursorPosition(0, {10, 4});
  EXPECT_EQ(painter.Paint(machine), "\x1b[5;11H\x1b[?25h");
}

// The last row and column (1-based) that `text` writes a character into, following its
// cursor moves the way a terminal does.
std::pair<int, int> FarthestCell(const std::string& text) {
  std::regex move("^\x1b\\[(\\d+);(\\d+)H");
  std::regex other("^\x1b\\[[0-9;?]*[A-Za-z]");
  int row = 1, column = 1, rows = 0, columns = 0;
  for (size_t i = 0; i < text.size();) {
    std::smatch found;
    std::string rest = text.substr(i, 16);
    if (std::regex_search(rest, found, move)) {
      row = std::stoi(found[1]);
      column = std::stoi(found[2]);
      i += size_t(found.length(0));
    } else if (std::regex_search(rest, found, other)) {
      i += size_t(found.length(0));
    } else {
      rows = std::max(rows, row);
      columns = std::max(columns, column);
      ++column;
      // the continuation bytes of a UTF-8 character fill no cell of their own
      for (++i; i < text.size() && (uint8_t(text[i]) & 0xC0) == 0x80;) ++i;
    }
  }
  return {rows, columns};
}

TEST(TerminalPainter, ATerminalTooSmallShowsTheTopLeftPartAndSaysHowLargeItMustBe) {
  // given a 40 x 25 screen with text in its first and its last row
  Machine machine(nullptr);
  machine.video().SetVideoMode(1);
  machine.memory().PokeByte(machine.video().TextCellAddress(0, 0, 0), 'T');
  machine.memory().PokeByte(machine.video().TextCellAddress(0, 0, 24), 'B');
  machine.video().SetCursorPosition(0, {0, 24});
  TerminalPainter painter;
  // when the terminal has 30 columns and 10 rows
  painter.SetTerminalSize(30, 10);
  std::string small = painter.Paint(machine);
  // then nothing goes below row 10 or right of column 30 (the notice on the last row
  // stops short of it, where a character would scroll), the top row is drawn and the
  // cursor, off the part shown, is hidden
  EXPECT_EQ(FarthestCell(small), std::make_pair(10, 30));
  EXPECT_NE(small.find("\x1b[1;1H\x1b[0;37;40mT"), std::string::npos);
  EXPECT_EQ(small.find('B'), std::string::npos);
  EXPECT_NE(small.find("\x1b[10;1H\x1b[0;7mToo small: needs 40x25, termi\x1b[0m"),
            std::string::npos)
      << small;
  EXPECT_EQ(small.substr(small.size() - 6), "\x1b[?25l");

  // when it grows to fit, everything is drawn again, without the notice
  painter.SetTerminalSize(80, 25);
  std::string fits = painter.Paint(machine);
  EXPECT_NE(fits.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(fits.find('B'), std::string::npos);
  EXPECT_EQ(fits.find("too small"), std::string::npos);
  EXPECT_EQ(FarthestCell(fits), std::make_pair(25, 40));
}

// Graphics modes: the characters drawn read back as text, the drawing as half blocks of
// the colours of each cell's halves; nothing again until the picture changes.
TEST(TerminalPainter, GraphicsModesShowTheirTextAndHalfBlocks) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(4);
  machine.video().SetColourOrPalette(1, 1);  // palette 1: cyan, magenta, white
  machine.video().SetCursorPosition(0, {0, 0});
  machine.video().WriteCharAttr(0, 'H', 3, 1);
  for (int x = 0; x < 8; ++x) {
    for (int y = 4; y < 8; ++y) machine.video().WriteDot(8 + x, y, 1);   // cell 1: a glyph
    for (int y = 0; y < 4; ++y) machine.video().WriteDot(16 + x, y, 1);  // cell 2: none
  }
  machine.video().WriteDot(23, 7, 2);
  TerminalPainter painter;
  std::string first = painter.Paint(machine);
  EXPECT_NE(first.find("\x1b[0;37;40mH"), std::string::npos) << first;  // white on black
  // Cell 1 is the lower half glyph; cell 2 matches none: cyan above black.
  EXPECT_NE(first.find("\x1b[0;36;40m\u2584\u2580"), std::string::npos) << first;
  EXPECT_NE(first.find("\x1b[?25l"), std::string::npos);  // no cursor
  EXPECT_EQ(painter.Paint(machine), "");
}

}  // namespace
}  // namespace pixrun
