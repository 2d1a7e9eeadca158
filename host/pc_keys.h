// The PC keyboard as the BIOS reports it: scan codes of the US layout and the ASCII code
// each key gives with the shift keys. Used by the script reader (key names) and by the
// window back end (physical keys + modifiers -> PcKey), so both give the same codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/platform.h"

namespace host {

// Scan codes of the keys the programs name.
namespace scan {
inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kF11 = 0x85;
inline constexpr uint8_t kF12 = 0x86;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kKeypadMinus = 0x4A;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kKeypad5 = 0x4C;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kKeypadPlus = 0x4E;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;
inline constexpr uint8_t kKeypadStar = 0x37;
}  // namespace scan

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;  // keypad digits give digits instead of the cursor keys
};

// The scan code of the key that types `c` on a US keyboard (with or without shift), or
// nullopt for characters no key types.
std::optional<uint8_t> ScanForChar(char c);

// The key a plain ASCII character gives: the character with its key's scan code (Enter
// for '\r' and '\n', Tab for '\t', Backspace for '\b', Esc for 27). nullopt otherwise.
std::optional<PcKey> KeyForChar(char c);

// The key a Unicode character gives: ASCII as KeyForChar; a character of code page 437's
// upper half (an accented letter, a box character) its code with scan code 0, as the
// BIOS delivers a character typed as Alt + keypad digits.
std::optional<PcKey> KeyForCharacter(char32_t c);

// What the BIOS puts in its buffer when the key with this scan code is pressed with these
// modifiers: printable keys their (shifted) ASCII, Ctrl-letter 1..26, Alt-letter and the
// extended keys ascii 0 plus their (possibly Shift/Ctrl/Alt-specific) scan code. nullopt
// for combinations the BIOS drops (Alt-Tab, modifier keys alone, unknown scan codes).
// Keypad keys (0x47..0x53, 0x37, 0x4A, 0x4E) are the keypad: digits with Num Lock.
std::optional<PcKey> KeyForScan(uint8_t scan_code, KeyModifiers modifiers);

// Grey keys (the separate cursor block, keypad Enter and slash) differ from the keypad in
// that Num Lock does not turn them into digits.
std::optional<PcKey> KeyForGreyScan(uint8_t scan_code, KeyModifiers modifiers);

}  // namespace host
