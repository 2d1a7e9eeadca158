/*
 * Checks the code page 437 mapping in both directions, its conversion to UTF-8, and the decoder
 * that takes one character at a time off the front of a view.
 */
#include "host/cp437.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Cp437, EveryCodeMapsToAUnicodeCharacterAndBack) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Cp437FromUnicode(UnicodeFromCp437(uint8_t(code))), uint8_t(code));
  }
  EXPECT_EQ(UnicodeFromCp437(0xC4), U'─');
  EXPECT_EQ(UnicodeFromCp437(0xB3), U'│');
  EXPECT_EQ(UnicodeFromCp437(0xE1), U'ß');
  EXPECT_FALSE(Cp437FromUnicode(U'€'));
}

TEST(Cp437ToUtf8, BoxCharactersBecomeTheirUnicodeForms) {
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF\xB3\xC0\xD9"), "┌─┐│└┘");
  EXPECT_EQ(Cp437ToUtf8("MORV 4.31a"), "MORV 4.31a");
  EXPECT_EQ(Cp437ToUtf8("\x80\xE1\xFE"), "Çß■");
}

TEST(NextUtf8, DecodesAndRejectsMalformedSequences) {
  std::string_view text = "a\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80";
  EXPECT_EQ(NextUtf8(text), U'a');
  EXPECT_EQ(NextUtf8(text), U'é');
  EXPECT_EQ(NextUtf8(text), U'─');
  EXPECT_EQ(NextUtf8(text), char32_t(0x1F600));
  EXPECT_TRUE(text.empty());
  // In order: a lone continuation byte, a cut-off sequence, a wrong second byte, an overlong
  // slash, a surrogate (U+D800) and a byte UTF-8 never uses.
  for (std::string_view bad : {"\x80", "\xc3", "\xc3(", "\xc0\xaf", "\xed\xa0\x80", "\xff"}) {
    std::string_view rest = bad;
    EXPECT_FALSE(NextUtf8(rest));
    EXPECT_LT(rest.size(), bad.size());  // always moves on
  }
}

}  // namespace
}  // namespace host
