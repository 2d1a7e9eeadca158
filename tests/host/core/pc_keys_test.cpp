/*
 * Pins how script key names, scan codes with modifiers, cursor-block scan codes and characters
 * become the ascii and scan pair of a PC BIOS key. The expected pairs are written out as numbers,
 * so a change in the translation fails here even if all the functions change together. A key
 * without a character has ascii 0 and is known by its scan code alone; a name or combination
 * without a code gives an empty optional.
 */
#include "host/pc_keys.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Key names match in either case (Enter and enter, Alt-X and alt-x), but a single character keeps
// its case: a and A share scan code 0x1E and differ in ascii. Ctrl with a letter gives the
// letter's place in the alphabet, so Ctrl-Z is 26.
TEST(KeyFromName, GivesTheBiosCodesOfEveryScriptKey) {
  struct Case {
    const char* name;
    PcKey key;
  };
  const Case cases[] = {
      {"Enter", {13, 0x1C}},    {"enter", {13, 0x1C}},    {"Esc", {27, 0x01}},
      {"Tab", {9, 0x0F}},       {"Shift-Tab", {0, 0x0F}}, {"Space", {32, 0x39}},
      {"Backspace", {8, 0x0E}}, {"Up", {0, 0x48}},        {"Down", {0, 0x50}},
      {"Left", {0, 0x4B}},      {"Right", {0, 0x4D}},     {"Ins", {0, 0x52}},
      {"Del", {0, 0x53}},       {"Home", {0, 0x47}},      {"End", {0, 0x4F}},
      {"PgUp", {0, 0x49}},      {"PgDn", {0, 0x51}},      {"F1", {0, 0x3B}},
      {"F6", {0, 0x40}},        {"F10", {0, 0x44}},       {"Shift-F1", {0, 0x54}},
      {"Alt-X", {0, 0x2D}},     {"alt-x", {0, 0x2D}},     {"Alt-M", {0, 0x32}},
      {"Alt-P", {0, 0x19}},     {"Alt-1", {0, 0x78}},     {"Ctrl-C", {3, 0x2E}},
      {"Ctrl-A", {1, 0x1E}},    {"Ctrl-Z", {26, 0x2C}},   {"Ctrl-Left", {0, 0x73}},
      {"a", {'a', 0x1E}},       {"A", {'A', 0x1E}},       {"z", {'z', 0x2C}},
      {"1", {'1', 0x02}},       {"0", {'0', 0x0B}},       {"!", {'!', 0x02}},
      {"/", {'/', 0x35}},       {"?", {'?', 0x35}},       {"-", {'-', 0x0C}},
      {"#", {'#', 0x04}},       {" ", {' ', 0x39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key = KeyFromName(c.name);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ascii, c.key.ascii);
    EXPECT_EQ(key->scan, c.key.scan);
  }
}

TEST(KeyFromName, ExtendedKeysGiveTheCodesMorvAndPixrunExpect) {
  // morv reads an ascii-0 key as 300 + scan; pixrun's BIOS buffer holds scan << 8 | ascii.
  auto morv_code = [](const char* name) {
    // Dereferenced unchecked, so pass only names that KeyFromName knows. Alt-X has scan code 0x2D,
    // which is 45, and becomes 345.
    const PcKey k = *KeyFromName(name);
    return k.ascii == 0 ? 300 + k.scan : k.ascii;
  };
  EXPECT_EQ(morv_code("Alt-X"), 345);
  EXPECT_EQ(morv_code("F6"), 364);
  EXPECT_EQ(morv_code("Up"), 372);
  EXPECT_EQ(morv_code("Del"), 383);
  EXPECT_EQ(morv_code("Alt-P"), 325);
  const PcKey ctrl_c = *KeyFromName("Ctrl-C");
  EXPECT_EQ(ctrl_c.scan << 8 | ctrl_c.ascii, 0x2E03);
}

TEST(KeyFromName, RejectsUnknownNames) {
  // A prefix needs a key after it, and a known name with more text behind it, such as Enter2, is
  // not that name.
  for (const char* name : {"", "Foo", "Alt-", "Ctrl-F99", "F13", "Enter2", "Alt-é"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KeyFromName(name).has_value());
  }
}

TEST(KeyForScan, ModifiersChangeTheCodeAsTheBiosDoes) {
  struct Case {
    uint8_t scan;
    KeyModifiers m;
    std::optional<PcKey> key;
  };
  const KeyModifiers none, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true},
      caps{.caps_lock = true}, caps_shift{.shift = true, .caps_lock = true}, num{.num_lock = true},
      num_shift{.shift = true, .num_lock = true};
  // Caps Lock inverts Shift for the letter but leaves the digit alone: 0x1E with both is a again,
  // and 0x02 with Caps Lock is still 1. On the keypad Num Lock and Shift cancel out in the same
  // way: either one alone turns 0x48 into 8, both together leave it Up.
  const Case cases[] = {
      {0x1E, none, PcKey{'a', 0x1E}},    {0x1E, shift, PcKey{'A', 0x1E}},
      {0x1E, caps, PcKey{'A', 0x1E}},    {0x1E, caps_shift, PcKey{'a', 0x1E}},
      {0x02, caps, PcKey{'1', 0x02}},    {0x02, shift, PcKey{'!', 0x02}},
      {0x2E, ctrl, PcKey{3, 0x2E}},      {0x2D, alt, PcKey{0, 0x2D}},
      {0x03, ctrl, PcKey{0, 0x03}},      {0x02, ctrl, std::nullopt},
      {0x48, none, PcKey{0, 0x48}},      {0x48, num, PcKey{'8', 0x48}},
      {0x48, num_shift, PcKey{0, 0x48}}, {0x48, shift, PcKey{'8', 0x48}},
      {0x4C, none, std::nullopt},        {0x53, num, PcKey{'.', 0x53}},
      {0x3B, ctrl, PcKey{0, 0x5E}},      {0x44, alt, PcKey{0, 0x71}},
      {0x1C, ctrl, PcKey{10, 0x1C}},     {0x0E, ctrl, PcKey{127, 0x0E}},
      {0x0F, alt, std::nullopt},         {0x01, none, PcKey{27, 0x01}},
      {0x39, alt, PcKey{' ', 0x39}},     {0x00, none, std::nullopt},
      {0x2A, none, std::nullopt},  // left shift alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << int(c.scan));
    EXPECT_EQ(KeyForScan(c.scan, c.m), c.key);
  }
}

TEST(KeyForGreyScan, CursorBlockIgnoresNumLockAndShift) {
  const KeyModifiers num_shift{.shift = true, .num_lock = true};
  EXPECT_EQ(KeyForGreyScan(0x48, num_shift), (PcKey{0, 0x48}));
  // KeyForScan turns this scan code with Num Lock into a full stop; the separate cursor key must
  // stay Del.
  EXPECT_EQ(KeyForGreyScan(0x53, KeyModifiers{.num_lock = true}), (PcKey{0, 0x53}));
  EXPECT_EQ(KeyForGreyScan(0x35, {}), (PcKey{'/', 0x35}));
  EXPECT_EQ(KeyForGreyScan(0x1C, {}), (PcKey{13, 0x1C}));
}

TEST(KeyForChar, TypesControlCharactersAsTheirKeys) {
  EXPECT_EQ(KeyForChar('\n'), (PcKey{13, 0x1C}));
  EXPECT_EQ(KeyForChar('\t'), (PcKey{9, 0x0F}));
  EXPECT_EQ(KeyForChar('\x1b'), (PcKey{27, 0x01}));
  EXPECT_FALSE(KeyForChar('\x01').has_value());
  // 0xE9 is negative where char is signed, and must be refused either way.
  EXPECT_FALSE(KeyForChar(char(0xE9)).has_value());
}

}  // namespace
}  // namespace host
