/*
 * Feeds USB keyboard usages to PcKeyFromUsbUsage and compares the result with what KeyForChar and
 * KeyFromName give for the same key, so those expectations need no scan codes. The first test
 * walks runs of consecutive usages, the second a table of single usages with modifiers. Keypad
 * characters are compared with a literal PcKey instead, because their scan codes are not those of
 * the digit row. A usage that gives no PC key must come back empty.
 */
#include "host/usb_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(PcKeyFromUsbUsage, EveryCharacterKeySitsWhereTheUsKeyboardHasIt) {
  // The letters and digits in usage order, as on the key caps.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  // Consecutive usages let the index pick the key: usb::kA + 2 has to give the key of 'c'.
  for (size_t i = 0; i < letters.size(); ++i) {
    SCOPED_TRACE(letters[i]);
    EXPECT_EQ(PcKeyFromUsbUsage(usb::kA + int(i), {}), KeyForChar(letters[i]));
  }
  // Zero stands last because USB numbers it after 9: index 9 is usb::k1 + 9.
  const std::string digits = "1234567890";
  for (size_t i = 0; i < digits.size(); ++i) {
    SCOPED_TRACE(digits[i]);
    EXPECT_EQ(PcKeyFromUsbUsage(usb::k1 + int(i), {}), KeyForChar(digits[i]));
  }
  const std::string symbols = "-=[]\\";
  for (size_t i = 0; i < symbols.size(); ++i) {
    EXPECT_EQ(PcKeyFromUsbUsage(usb::kMinus + int(i), {}), KeyForChar(symbols[i]));
  }
  const std::string more = ";'`,./";
  for (size_t i = 0; i < more.size(); ++i) {
    EXPECT_EQ(PcKeyFromUsbUsage(usb::kSemicolon + int(i), {}), KeyForChar(more[i]));
  }
}

TEST(PcKeyFromUsbUsage, NamedKeysAndTheKeypad) {
  struct Case {
    int usage;
    KeyModifiers m;
    const char* name;  // the script name of the same key
  };
  // Offsets count from the first key of a run: kKeypad1 + 7 is keypad 8, which is Up without Num
  // Lock, and kA + 23 is X. Down with num_lock set shows that the separate arrow keys ignore it.
  const Case cases[] = {
      {usb::kEnter, {}, "Enter"},
      {usb::kEsc, {}, "Esc"},
      {usb::kBackspace, {}, "Backspace"},
      {usb::kTab, {}, "Tab"},
      {usb::kSpace, {}, "Space"},
      {usb::kF1, {}, "F1"},
      {usb::kF1 + 5, {}, "F6"},
      {usb::kF1 + 9, {}, "F10"},
      {usb::kF12, {}, "F12"},
      {usb::kUp, {}, "Up"},
      {usb::kDown, {.num_lock = true}, "Down"},
      {usb::kLeft, {}, "Left"},
      {usb::kRight, {}, "Right"},
      {usb::kHome, {}, "Home"},
      {usb::kEnd, {}, "End"},
      {usb::kPageUp, {}, "PgUp"},
      {usb::kPageDown, {}, "PgDn"},
      {usb::kInsert, {}, "Ins"},
      {usb::kDelete, {}, "Del"},
      {usb::kKeypad1 + 7, {}, "Up"},
      {usb::kKeypad0, {}, "Ins"},
      {usb::kKeypadEnter, {}, "Enter"},
      {usb::kA + 23, {.alt = true}, "Alt-X"},
      {usb::kA + 2, {.ctrl = true}, "Ctrl-C"},
      {usb::kA + 15, {.alt = true}, "Alt-P"},
      {usb::kA + 12, {.alt = true}, "Alt-M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PcKeyFromUsbUsage(c.usage, c.m), KeyFromName(c.name));
  }
  // With Num Lock the keypad types digits, keeping its own scan codes.
  EXPECT_EQ(PcKeyFromUsbUsage(usb::kKeypad1 + 7, {.num_lock = true}), (PcKey{'8', 0x48}));
  EXPECT_EQ(PcKeyFromUsbUsage(usb::kKeypadPeriod, {.num_lock = true}), (PcKey{'.', 0x53}));
  EXPECT_EQ(PcKeyFromUsbUsage(usb::kKeypadDivide, {.num_lock = true}), (PcKey{'/', 0x35}));
  EXPECT_FALSE(PcKeyFromUsbUsage(0xE1, {}));  // left shift
  EXPECT_FALSE(PcKeyFromUsbUsage(0x46, {}));  // print screen
}

}  // namespace
}  // namespace host
