// The terminal back end's pieces: key decoding and painting the text screen.
#include <gtest/gtest.h>

#include <string>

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

TEST(TerminalPainter, GraphicsModesSayTheyNeedTheWindow) {
  Machine machine(nullptr);
  machine.video().SetVideoMode(4);
  TerminalPainter painter;
  EXPECT_NE(painter.Paint(machine).find("graphics mode 4"), std::string::npos);
  EXPECT_EQ(painter.Paint(machine), "");
}

}  // namespace
}  // namespace pixrun
