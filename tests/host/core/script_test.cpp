/*
 * Feeds whole scripts to ParseScript and checks the steps and errors it returns. One line may give
 * several steps (text, click), one (key, wait) or none (comments, blank lines), so step indices
 * and line numbers drift apart and each step carries its own line. A bad line adds an error and no
 * step, and parsing goes on with the next line.
 */
#include "host/script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using Kind = ScriptStep::Kind;

TEST(ParseScript, ReadsEveryKindOfLine) {
  const Script s = ParseScript(
      "# a comment\n"
      "\n"
      "key Enter\n"
      "  key   Alt-X  \n"
      "text Hi you\n"
      "mouse 10 20\n"
      "click 30 40\n"
      "press\n"
      "release right\n"
      "wait 250\n"
      "shot out dir/a.png\r\n");
  EXPECT_TRUE(s.errors.empty());
  // 2 keys, 6 typed characters, 1 move, 2 for the click, then press, release, wait and shot make
  // 15. The indices below rest on this count, so it is asserted first.
  ASSERT_EQ(s.steps.size(), 15u);
  EXPECT_EQ(s.steps[0].kind, Kind::Key);
  EXPECT_EQ(s.steps[0].key, (PcKey{13, 0x1C}));
  EXPECT_EQ(s.steps[0].line, 3);
  EXPECT_EQ(s.steps[1].key, (PcKey{0, 0x2D}));
  // "Hi you": six keys, the space included.
  const std::string typed = "Hi you";
  for (size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(s.steps[2 + i].kind, Kind::Key);
    EXPECT_EQ(s.steps[2 + i].key.ascii, uint8_t(typed[i]));
  }
  const ScriptStep& move = s.steps[8];
  EXPECT_EQ(move.kind, Kind::Mouse);
  EXPECT_TRUE(move.has_position);
  EXPECT_EQ(move.x, 10);
  EXPECT_EQ(move.y, 20);
  EXPECT_EQ(move.press_buttons | move.release_buttons, 0);
  // click: press at the place, then release.
  EXPECT_TRUE(s.steps[9].has_position);
  EXPECT_EQ(s.steps[9].x, 30);
  EXPECT_EQ(s.steps[9].press_buttons, kLeftButton);
  // The release names no place of its own: it happens where the press left the pointer.
  EXPECT_FALSE(s.steps[10].has_position);
  EXPECT_EQ(s.steps[10].release_buttons, kLeftButton);
  EXPECT_EQ(s.steps[11].press_buttons, kLeftButton);
  EXPECT_EQ(s.steps[12].release_buttons, kRightButton);
  EXPECT_EQ(s.steps[13].kind, Kind::Wait);
  EXPECT_EQ(s.steps[13].wait_ms, 250u);
  EXPECT_EQ(s.steps[14].kind, Kind::Shot);
  // The path runs to the end of the line, inner space included, but without the carriage return.
  EXPECT_EQ(s.steps[14].path, "out dir/a.png");
}

TEST(ParseScript, SkipsBadLinesNamingThemAndKeepsTheRest) {
  const Script s = ParseScript(
      "key Enter\n"
      "jump 3\n"
      "key Nokey\n"
      "mouse 1\n"
      "click a b\n"
      "wait soon\n"
      "wait -5\n"
      "press thumb\n"
      "shot\n"
      "key\n"
      "text caf\xc3\n"
      "key Esc\n");
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].key, (PcKey{13, 0x1C}));
  EXPECT_EQ(s.steps[1].key, (PcKey{27, 0x01}));
  EXPECT_EQ(s.steps[1].line, 12);
  ASSERT_EQ(s.errors.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(s.errors[size_t(i)].rfind("script line " + std::to_string(i + 2) + ":", 0), 0u)
        << s.errors[size_t(i)];
  }
  EXPECT_NE(s.errors[0].find("jump"), std::string::npos);
}

TEST(ParseScript, KeyLineTakesSingleCharactersLiterally) {
  // After "key " a # is a key and not a comment, and a second space is the space key. A text line
  // with nothing to type is neither a step nor an error.
  const Script s = ParseScript("key #\nkey  \ntext \ntext\n");
  EXPECT_TRUE(s.errors.empty());
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].key, (PcKey{'#', 0x04}));
  EXPECT_EQ(s.steps[1].key, (PcKey{' ', 0x39}));
}

TEST(ParseScript, TypesCodePage437CharactersFromUtf8) {
  const Script s =
      ParseScript("text \xc3\xa9\xe2\x94\x80\xc3\x9c\nkey \xc3\xb1\ntext \xe2\x82\xac\n");
  // é = 130, ─ = 196, Ü = 154, ñ = 164 (scan code 0); the euro sign has no PC code.
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].key, (PcKey{130, 0}));
  EXPECT_EQ(s.steps[1].key, (PcKey{196, 0}));
  EXPECT_EQ(s.steps[2].key, (PcKey{154, 0}));
  EXPECT_EQ(s.steps[3].key, (PcKey{164, 0}));
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("U+20AC"), std::string::npos) << s.errors[0];
}

}  // namespace
}  // namespace host
