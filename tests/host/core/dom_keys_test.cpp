#include "host/web/dom_keys.h"

#include <gtest/gtest.h>

#include "host/platform.h"

namespace host {
namespace {

// A browser key press gives the key the script names the same press by.
TEST(PcKeyFromDom, GivesTheKeysOfTheScriptNames) {
  struct Case {
    DomKey dom;
    const char* script_name;
  };
  // The flags after the two strings are shift, ctrl and alt in that order, as the expected names
  // show: the third alone gives "Alt-X".
  const Case cases[] = {
      {{"KeyA", "a"}, "a"},
      {{"KeyA", "A", true}, "A"},
      {{"KeyZ", "z"}, "z"},
      {{"Digit1", "1"}, "1"},
      {{"Digit0", "0"}, "0"},
      {{"Digit1", "!", true}, "!"},
      {{"Slash", "?", true}, "?"},
      {{"Minus", "-"}, "-"},
      {{"Space", " "}, "Space"},
      {{"Enter", "Enter"}, "Enter"},
      {{"Escape", "Escape"}, "Esc"},
      {{"Tab", "Tab"}, "Tab"},
      {{"Tab", "Tab", true}, "Shift-Tab"},
      {{"Backspace", "Backspace"}, "Backspace"},
      {{"ArrowUp", "ArrowUp"}, "Up"},
      {{"ArrowLeft", "ArrowLeft", false, true}, "Ctrl-Left"},
      {{"Insert", "Insert"}, "Ins"},
      {{"Delete", "Delete"}, "Del"},
      {{"PageDown", "PageDown"}, "PgDn"},
      {{"F1", "F1"}, "F1"},
      {{"F6", "F6"}, "F6"},
      {{"F10", "F10"}, "F10"},
      {{"F1", "F1", true}, "Shift-F1"},
      {{"KeyX", "x", false, false, true}, "Alt-X"},
      {{"KeyM", "m", false, false, true}, "Alt-M"},
      {{"KeyC", "c", false, true}, "Ctrl-C"},
      // Keypad keys without Num Lock: the cursor keys.
      {{"Numpad7", "Home"}, "Home"},
      {{"Numpad8", "ArrowUp"}, "Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dom.code) + " " + std::string(c.dom.key));
    const std::optional<PcKey> key = PcKeyFromDom(c.dom);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key, KeyFromName(c.script_name));
  }
}

// The code gives the place and the key text tells the Num Lock state: "Numpad7" is the digit when
// it comes with "7", but the cursor key when it comes with "Home".
TEST(PcKeyFromDom, KeypadDigitsMeanNumLockAndKeepTheKeypadScanCode) {
  EXPECT_EQ(PcKeyFromDom({"Numpad7", "7"}), (PcKey{'7', 0x47}));
  EXPECT_EQ(PcKeyFromDom({"Numpad0", "0"}), (PcKey{'0', 0x52}));
}

TEST(PcKeyFromDom, CapsLockIsReadOffTheLetterTyped) {
  // A capital without Shift, or a small letter with it: Caps Lock is on.
  EXPECT_EQ(PcKeyFromDom({"KeyA", "A"}), (PcKey{'A', 0x1E}));
  EXPECT_EQ(PcKeyFromDom({"KeyA", "a", true}), (PcKey{'a', 0x1E}));
}

// The key text is a printable "x" each time, so the refusal must come from the code. "Key",
// "KeyAB", "Digit" and "F13" begin like valid codes, so matching the prefix alone is not enough.
TEST(PcKeyFromDom, KeysThePcHasNoCodeForGiveNothing) {
  for (const char* code :
       {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft", "CapsLock", "PrintScreen",
        "IntlBackslash", "", "Key", "KeyAB", "Digit", "F13", "Numpad"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(PcKeyFromDom({code, "x"}).has_value());
  }
}

// What the page leaves to the browser, and what stays the program's.
TEST(IsBrowserShortcut, LeavesTheBrowsersShortcutsAndKeepsTheProgramsKeys) {
  struct Case {
    DomKey dom;
    bool browsers;
  };
  const Case cases[] = {
      {{"KeyR", "r", false, true}, true},    // Ctrl-R reloads
      {{"KeyR", "R", true, true}, true},     // Ctrl-Shift-R
      {{"KeyF", "f", false, true}, true},    // Ctrl-F finds
      {{"KeyI", "I", true, true}, true},     // Ctrl-Shift-I opens the tools
      {{"KeyC", "C", true, true}, true},     // Ctrl-Shift-C, the tools' picker
      {{"Minus", "-", false, true}, true},   // zoom out
      {{"Equal", "=", false, true}, true},   // zoom in
      {{"Digit0", "0", false, true}, true},  // zoom back
      {{"Tab", "Tab", false, true}, true},   // next tab
      {{"PageDown", "PageDown", false, true}, true},
      {{"KeyD", "d", false, false, true}, true},               // Alt-D: the address bar
      {{"KeyF", "f", false, false, true}, true},               // Alt-F: the menu
      {{"ArrowLeft", "ArrowLeft", false, false, true}, true},  // back
      {{"F11", "F11"}, true},
      {{"F12", "F12"}, true},
      {{"KeyC", "c", false, true}, false},         // Ctrl-C stops a lesson
      {{"KeyX", "x", false, false, true}, false},  // Alt-X, Alt-M, Alt-P
      {{"KeyM", "m", false, false, true}, false},
      {{"KeyP", "p", false, false, true}, false},
      {{"F5", "F5"}, false},  // the workbench's
      {{"F1", "F1"}, false},
      {{"F10", "F10"}, false},
      {{"F6", "F6", true}, false},                       // Shift-F6, a lesson's
      {{"ArrowLeft", "ArrowLeft", false, true}, false},  // Ctrl-Left
      {{"KeyR", "r"}, false},
      {{"Tab", "Tab", true}, false},  // Shift-Tab
      {{"Escape", "Escape"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dom.code) + (c.dom.ctrl ? " ctrl" : "") + (c.dom.alt ? " alt" : "") +
                 (c.dom.shift ? " shift" : ""));
    EXPECT_EQ(IsBrowserShortcut(c.dom), c.browsers);
  }
}

// An on-screen keyboard's text gives the keys a script types for the same characters.
TEST(PcKeysFromText, TypesAsTheScriptTypes) {
  const std::vector<PcKey> keys = PcKeysFromText("Ann 4?\n");
  const char* names[] = {"A", "n", "n", "Space", "4", "?", "Enter"};
  ASSERT_EQ(keys.size(), std::size(names));
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(keys[i], KeyFromName(names[i]));
  }
  // Beyond ASCII: the code page 437 code; a character the PC lacks is dropped.
  EXPECT_EQ(PcKeysFromText("\xC3\xA9"), (std::vector<PcKey>{{0x82, 0}}));
  EXPECT_TRUE(PcKeysFromText("\xE2\x82\xAC").empty());
}

TEST(UsbUsageFromDomCode, NamesTheKeyPlaces) {
  EXPECT_EQ(UsbUsageFromDomCode("KeyA"), 0x04);
  EXPECT_EQ(UsbUsageFromDomCode("Digit9"), 0x26);
  // Zero comes after 9 in the USB numbering, on the top row and the keypad alike, so it needs its
  // own case beside the run from 1 to 9.
  EXPECT_EQ(UsbUsageFromDomCode("Digit0"), 0x27);
  EXPECT_EQ(UsbUsageFromDomCode("Numpad1"), 0x59);
  EXPECT_EQ(UsbUsageFromDomCode("Numpad0"), 0x62);
  EXPECT_EQ(UsbUsageFromDomCode("F12"), 0x45);
}

}  // namespace
}  // namespace host
