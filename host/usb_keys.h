// Physical keys by their USB HID usage ID (what SDL calls a scancode) -> PC keys: the
// place of the key gives the PC scan code (a US keyboard), the modifiers the ASCII code.
#pragma once

#include <optional>

#include "host/pc_keys.h"

namespace host {

namespace usb {
inline constexpr int kA = 0x04;  // A..Z are 0x04..0x1D
inline constexpr int k1 = 0x1E;  // 1..9 are 0x1E..0x26
inline constexpr int k0 = 0x27;
inline constexpr int kEnter = 0x28;
inline constexpr int kEsc = 0x29;
inline constexpr int kBackspace = 0x2A;
inline constexpr int kTab = 0x2B;
inline constexpr int kSpace = 0x2C;
inline constexpr int kMinus = 0x2D;
inline constexpr int kEquals = 0x2E;
inline constexpr int kLeftBracket = 0x2F;
inline constexpr int kRightBracket = 0x30;
inline constexpr int kBackslash = 0x31;
inline constexpr int kNonUsHash = 0x32;
inline constexpr int kSemicolon = 0x33;
inline constexpr int kApostrophe = 0x34;
inline constexpr int kGrave = 0x35;
inline constexpr int kComma = 0x36;
inline constexpr int kPeriod = 0x37;
inline constexpr int kSlash = 0x38;
inline constexpr int kF1 = 0x3A;  // F1..F12 are 0x3A..0x45
inline constexpr int kF12 = 0x45;
inline constexpr int kInsert = 0x49;
inline constexpr int kHome = 0x4A;
inline constexpr int kPageUp = 0x4B;
inline constexpr int kDelete = 0x4C;
inline constexpr int kEnd = 0x4D;
inline constexpr int kPageDown = 0x4E;
inline constexpr int kRight = 0x4F;
inline constexpr int kLeft = 0x50;
inline constexpr int kDown = 0x51;
inline constexpr int kUp = 0x52;
inline constexpr int kKeypadDivide = 0x54;
inline constexpr int kKeypadMultiply = 0x55;
inline constexpr int kKeypadMinus = 0x56;
inline constexpr int kKeypadPlus = 0x57;
inline constexpr int kKeypadEnter = 0x58;
inline constexpr int kKeypad1 = 0x59;  // keypad 1..9 are 0x59..0x61
inline constexpr int kKeypad0 = 0x62;
inline constexpr int kKeypadPeriod = 0x63;
inline constexpr int kNonUsBackslash = 0x64;  // the extra key beside left Shift
}  // namespace usb

// nullopt for keys the PC has no code for (modifier keys alone, Print Screen ...).
std::optional<PcKey> PcKeyFromUsbUsage(int usage, KeyModifiers modifiers);

// The PC scan code of the key at this place, whatever it types; 0 for keys the PC has no
// code for.
uint8_t PcScanFromUsbUsage(int usage);

}  // namespace host
