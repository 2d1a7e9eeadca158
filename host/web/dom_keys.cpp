/*
 * Turns what a browser reports about a key, or a string of typed text, into PC keys. A key press
 * goes from its code string to a USB usage ID, then with its modifiers to PcKeyFromUsbUsage, which
 * supplies the PC key. Typed text bypasses usage IDs and is converted one character at a time. The
 * shortcut test looks at the code string and modifiers alone. Nothing is kept between calls.
 */
#include "host/web/dom_keys.h"

#include <array>
#include <string>
#include <utility>

#include "host/cp437.h"
#include "host/platform.h"
#include "host/usb_keys.h"

namespace host {
namespace {

struct NamedKey {
  std::string_view code;
  int usage;
};

// Codes that no letter or digit rule covers, matched whole. The array size is fixed, so a new
// entry must raise it too.
constexpr std::array<NamedKey, 42> kNamedKeys = {{
    {"Enter", usb::kEnter},
    {"Escape", usb::kEsc},
    {"Backspace", usb::kBackspace},
    {"Tab", usb::kTab},
    {"Space", usb::kSpace},
    {"Minus", usb::kMinus},
    {"Equal", usb::kEquals},
    {"BracketLeft", usb::kLeftBracket},
    {"BracketRight", usb::kRightBracket},
    {"Backslash", usb::kBackslash},
    {"Semicolon", usb::kSemicolon},
    {"Quote", usb::kApostrophe},
    {"Backquote", usb::kGrave},
    {"Comma", usb::kComma},
    {"Period", usb::kPeriod},
    {"Slash", usb::kSlash},
    {"Insert", usb::kInsert},
    {"Home", usb::kHome},
    {"PageUp", usb::kPageUp},
    {"Delete", usb::kDelete},
    {"End", usb::kEnd},
    {"PageDown", usb::kPageDown},
    {"ArrowRight", usb::kRight},
    {"ArrowLeft", usb::kLeft},
    {"ArrowDown", usb::kDown},
    {"ArrowUp", usb::kUp},
    {"NumpadDivide", usb::kKeypadDivide},
    {"NumpadMultiply", usb::kKeypadMultiply},
    {"NumpadSubtract", usb::kKeypadMinus},
    {"NumpadAdd", usb::kKeypadPlus},
    {"NumpadEnter", usb::kKeypadEnter},
    {"Numpad0", usb::kKeypad0},
    {"NumpadDecimal", usb::kKeypadPeriod},
    {"F1", usb::kF1},
    {"F2", usb::kF1 + 1},
    {"F3", usb::kF1 + 2},
    {"F4", usb::kF1 + 3},
    {"F5", usb::kF1 + 4},
    {"F6", usb::kF1 + 5},
    {"F7", usb::kF1 + 6},
    {"F8", usb::kF1 + 7},
    {"F9", usb::kF1 + 8},
}};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "Digit7" -> 7, "Numpad7" -> 7 (for prefix "Numpad"), "KeyQ" -> 'Q' - 'A'; -1 otherwise.
int Suffix(std::string_view code, std::string_view prefix, char first, char last) {
  // Exactly one character must follow the prefix, so "NumpadEnter" is no keypad digit; this also
  // means back() has a character to read.
  if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return -1;
  const char c = code.back();
  return c >= first && c <= last ? c - first : -1;
}

}  // namespace

std::optional<int> UsbUsageFromDomCode(std::string_view code) {
  if (int letter = Suffix(code, "Key", 'A', 'Z'); letter >= 0) return usb::kA + letter;
  if (int digit = Suffix(code, "Digit", '0', '9'); digit >= 0) {
    // USB puts 0 after 9, not before 1: "Digit7" gives 0x1E + 7 - 1 = 0x24, "Digit0" gives 0x27.
    return digit == 0 ? usb::k0 : usb::k1 + digit - 1;
  }
  // The range starts at '1', so the result counts from zero: "Numpad7" gives 6, and 0x59 + 6 =
  // 0x5F. "Numpad0" fails here and is found in the table.
  if (int digit = Suffix(code, "Numpad", '1', '9'); digit >= 0) return usb::kKeypad1 + digit;
  if (code == "F10") return usb::kF1 + 9;
  if (code == "F11") return usb::kF1 + 10;
  if (code == "F12") return usb::kF12;
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) return named.usage;
  }
  return std::nullopt;
}

std::optional<PcKey> PcKeyFromDom(const DomKey& event) {
  const std::optional<int> usage = UsbUsageFromDomCode(event.code);
  if (!usage) return std::nullopt;
  KeyModifiers modifiers;
  modifiers.shift = event.shift;
  modifiers.ctrl = event.ctrl;
  modifiers.alt = event.alt;
  // A key string longer than one byte, such as "é" in UTF-8, tells nothing here and leaves
  // caps_lock unset.
  if (*usage >= usb::kA && *usage < usb::kA + 26 && event.key.size() == 1) {
    const bool capital = event.key[0] >= 'A' && event.key[0] <= 'Z';
    const bool small = event.key[0] >= 'a' && event.key[0] <= 'z';
    modifiers.caps_lock = (capital && !event.shift) || (small && event.shift);
  }
  const bool keypad =
      (*usage >= usb::kKeypad1 && *usage <= usb::kKeypad0) || *usage == usb::kKeypadPeriod;
  if (keypad) {
    // "7" from Numpad7 sets Num Lock, "Home" from the same key does not. The comma counts because
    // some layouts type it on the decimal key.
    modifiers.num_lock = event.key.size() == 1 &&
                         (IsDigit(event.key[0]) || event.key[0] == '.' || event.key[0] == ',');
  }
  return PcKeyFromUsbUsage(*usage, modifiers);
}

bool IsBrowserShortcut(const DomKey& event) {
  const std::string_view code = event.code;
  if (code == "F11" || code == "F12") return true;
  const bool letter = Suffix(code, "Key", 'A', 'Z') >= 0;
  // Ctrl and Alt held together match neither branch, so those presses go to the program, apart
  // from F11 and F12 above.
  if (event.ctrl && !event.alt) {
    if (letter) return event.shift || code != "KeyC";
    return Suffix(code, "Digit", '0', '9') >= 0 || code == "Minus" || code == "Equal" ||
           code == "NumpadAdd" || code == "NumpadSubtract" || code == "Tab" || code == "PageUp" ||
           code == "PageDown";
  }
  if (event.alt && !event.ctrl) {
    return code == "KeyD" || code == "KeyE" || code == "KeyF" || code == "Home" ||
           code == "ArrowLeft" || code == "ArrowRight";
  }
  return false;
}

std::vector<PcKey> PcKeysFromText(std::string_view utf8) {
  std::vector<PcKey> keys;
  while (!utf8.empty()) {
    const std::optional<char32_t> c = NextUtf8(utf8);
    // The loop ends only if NextUtf8 shortens utf8 even when it yields no character.
    if (!c) continue;
    if (*c == '\n' || *c == '\r') {
      keys.push_back(*KeyFromName("Enter"));
    } else if (*c == ' ') {
      keys.push_back(*KeyFromName("Space"));
    } else if (*c > ' ' && *c < 0x7F) {
      if (std::optional<PcKey> key = KeyFromName(std::string(1, char(*c)))) keys.push_back(*key);
    } else if (*c >= 0x80) {
      if (std::optional<uint8_t> code = Cp437FromUnicode(*c)) keys.push_back(PcKey{*code, 0});
    }
  }
  return keys;
}

}  // namespace host
