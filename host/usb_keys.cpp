/*
 * Maps the physical place of a key to a PC scan code and from there to a full key. A single lookup
 * serves both public functions: one adds the modifiers to get the key, the other returns just the
 * scan code. Runs of neighbouring usage IDs are handled by arithmetic or small tables, and the
 * rest by a switch.
 */
#include "host/usb_keys.h"

#include <array>

namespace host {
namespace {

struct Place {
  // 0 marks a place without a PC code; both public functions pass that on, as nullopt or as 0.
  uint8_t scan = 0;
  bool grey = false;  // cursor block, keypad Enter and slash: Num Lock does not apply
};

Place PlaceOf(int usage) {
  if (usage >= usb::kA && usage < usb::kA + 26) {
    // Indexed by letter, since PC scan codes follow the keyboard rows and not the alphabet: Q is
    // usage 0x14, index 16, scan code 0x10.
    static constexpr std::array<uint8_t, 26> kLetters = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return {kLetters[size_t(usage - usb::kA)]};
  }
  // Digit 0 follows 9 in both numberings, so one formula covers the row: usage 0x27 gives 0x02 + 9
  // = 0x0B.
  if (usage >= usb::k1 && usage <= usb::k0) return {uint8_t(0x02 + (usage - usb::k1))};
  // Only F1 to F10 are consecutive here; F11 and F12 have their own cases in the switch.
  if (usage >= usb::kF1 && usage < usb::kF1 + 10) return {uint8_t(scan::kF1 + (usage - usb::kF1))};
  if (usage >= usb::kKeypad1 && usage <= usb::kKeypad1 + 8) {
    // Keypad 1..9: End Down PgDn, Left 5 Right, Home Up PgUp.
    static constexpr std::array<uint8_t, 9> kKeypad = {scan::kEnd,  scan::kDown,    scan::kPgDn,
                                                       scan::kLeft, scan::kKeypad5, scan::kRight,
                                                       scan::kHome, scan::kUp,      scan::kPgUp};
    // The same scan codes as the cursor block, but not grey: keypad 7 and Home both give
    // scan::kHome, and the flag alone tells them apart.
    return {kKeypad[size_t(usage - usb::kKeypad1)]};
  }
  switch (usage) {
    case usb::kEnter:
      return {scan::kEnter};
    case usb::kEsc:
      return {scan::kEsc};
    case usb::kBackspace:
      return {scan::kBackspace};
    case usb::kTab:
      return {scan::kTab};
    case usb::kSpace:
      return {scan::kSpace};
    case usb::kMinus:
      return {0x0C};
    case usb::kEquals:
      return {0x0D};
    case usb::kLeftBracket:
      return {0x1A};
    case usb::kRightBracket:
      return {0x1B};
    case usb::kBackslash:
    // Both usages share one PC place.
    case usb::kNonUsHash:
      return {0x2B};
    case usb::kSemicolon:
      return {0x27};
    case usb::kApostrophe:
      return {0x28};
    case usb::kGrave:
      return {0x29};
    case usb::kComma:
      return {0x33};
    case usb::kPeriod:
      return {0x34};
    case usb::kSlash:
      return {0x35};
    case usb::kF1 + 10:
      return {scan::kF11};
    case usb::kF12:
      return {scan::kF12};
    case usb::kInsert:
      return {scan::kIns, true};
    case usb::kDelete:
      return {scan::kDel, true};
    case usb::kHome:
      return {scan::kHome, true};
    case usb::kEnd:
      return {scan::kEnd, true};
    case usb::kPageUp:
      return {scan::kPgUp, true};
    case usb::kPageDown:
      return {scan::kPgDn, true};
    case usb::kUp:
      return {scan::kUp, true};
    case usb::kDown:
      return {scan::kDown, true};
    case usb::kLeft:
      return {scan::kLeft, true};
    case usb::kRight:
      return {scan::kRight, true};
    case usb::kKeypadDivide:
      // Same scan code as the main slash key; the grey flag sends it through the other lookup.
      return {0x35, true};
    case usb::kKeypadEnter:
      return {scan::kEnter, true};
    case usb::kKeypadMultiply:
      return {scan::kKeypadStar};
    case usb::kKeypadMinus:
      return {scan::kKeypadMinus};
    case usb::kKeypadPlus:
      return {scan::kKeypadPlus};
    case usb::kKeypad0:
      return {scan::kIns};
    case usb::kKeypadPeriod:
      return {scan::kDel};
    case usb::kNonUsBackslash:
      return {0x56};  // a US keyboard has no such key: it types only through the layout
    default:
      return {};
  }
}

}  // namespace

std::optional<PcKey> PcKeyFromUsbUsage(int usage, KeyModifiers modifiers) {
  const Place place = PlaceOf(usage);
  if (place.scan == 0) return std::nullopt;
  // The two lookups get the same scan code and modifiers, so a place with the wrong grey flag
  // would be treated as the other key of its pair.
  return place.grey ? KeyForGreyScan(place.scan, modifiers) : KeyForScan(place.scan, modifiers);
}

uint8_t PcScanFromUsbUsage(int usage) {
  // The grey flag is lost here: Home and keypad 7 give the same number.
  return PlaceOf(usage).scan;
}

}  // namespace host
