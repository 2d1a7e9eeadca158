#include "host/window/sdl_keys.h"

#include "host/pc_keys.h"

namespace host {
namespace {

struct ScanMapping {
  uint8_t scan = 0;
  bool grey = false;  // cursor block, keypad Enter and slash: Num Lock does not apply
};

ScanMapping MapScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
    // Letters by their place on the keyboard.
    static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return {kLetters[s - SDL_SCANCODE_A], false};
  }
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
    return {uint8_t(0x02 + (s - SDL_SCANCODE_1)), false};
  }
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    return {uint8_t(scan::kF1 + (s - SDL_SCANCODE_F1)), false};
  }
  switch (s) {
    case SDL_SCANCODE_RETURN:
      return {scan::kEnter, false};
    case SDL_SCANCODE_ESCAPE:
      return {scan::kEsc, false};
    case SDL_SCANCODE_BACKSPACE:
      return {scan::kBackspace, false};
    case SDL_SCANCODE_TAB:
      return {scan::kTab, false};
    case SDL_SCANCODE_SPACE:
      return {scan::kSpace, false};
    case SDL_SCANCODE_MINUS:
      return {0x0C, false};
    case SDL_SCANCODE_EQUALS:
      return {0x0D, false};
    case SDL_SCANCODE_LEFTBRACKET:
      return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET:
      return {0x1B, false};
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return {0x2B, false};
    case SDL_SCANCODE_SEMICOLON:
      return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE:
      return {0x28, false};
    case SDL_SCANCODE_GRAVE:
      return {0x29, false};
    case SDL_SCANCODE_COMMA:
      return {0x33, false};
    case SDL_SCANCODE_PERIOD:
      return {0x34, false};
    case SDL_SCANCODE_SLASH:
      return {0x35, false};
    case SDL_SCANCODE_F11:
      return {scan::kF11, false};
    case SDL_SCANCODE_F12:
      return {scan::kF12, false};
    case SDL_SCANCODE_INSERT:
      return {scan::kIns, true};
    case SDL_SCANCODE_DELETE:
      return {scan::kDel, true};
    case SDL_SCANCODE_HOME:
      return {scan::kHome, true};
    case SDL_SCANCODE_END:
      return {scan::kEnd, true};
    case SDL_SCANCODE_PAGEUP:
      return {scan::kPgUp, true};
    case SDL_SCANCODE_PAGEDOWN:
      return {scan::kPgDn, true};
    case SDL_SCANCODE_UP:
      return {scan::kUp, true};
    case SDL_SCANCODE_DOWN:
      return {scan::kDown, true};
    case SDL_SCANCODE_LEFT:
      return {scan::kLeft, true};
    case SDL_SCANCODE_RIGHT:
      return {scan::kRight, true};
    case SDL_SCANCODE_KP_DIVIDE:
      return {0x35, true};
    case SDL_SCANCODE_KP_ENTER:
      return {scan::kEnter, true};
    case SDL_SCANCODE_KP_MULTIPLY:
      return {scan::kKeypadStar, false};
    case SDL_SCANCODE_KP_MINUS:
      return {scan::kKeypadMinus, false};
    case SDL_SCANCODE_KP_PLUS:
      return {scan::kKeypadPlus, false};
    case SDL_SCANCODE_KP_7:
      return {scan::kHome, false};
    case SDL_SCANCODE_KP_8:
      return {scan::kUp, false};
    case SDL_SCANCODE_KP_9:
      return {scan::kPgUp, false};
    case SDL_SCANCODE_KP_4:
      return {scan::kLeft, false};
    case SDL_SCANCODE_KP_5:
      return {scan::kKeypad5, false};
    case SDL_SCANCODE_KP_6:
      return {scan::kRight, false};
    case SDL_SCANCODE_KP_1:
      return {scan::kEnd, false};
    case SDL_SCANCODE_KP_2:
      return {scan::kDown, false};
    case SDL_SCANCODE_KP_3:
      return {scan::kPgDn, false};
    case SDL_SCANCODE_KP_0:
      return {scan::kIns, false};
    case SDL_SCANCODE_KP_PERIOD:
      return {scan::kDel, false};
    default:
      return {};
  }
}

}  // namespace

std::optional<PcKey> PcKeyFromSdl(SDL_Scancode scancode, Uint16 modifiers) {
  const ScanMapping mapping = MapScancode(scancode);
  if (mapping.scan == 0) return std::nullopt;
  KeyModifiers m;
  m.shift = (modifiers & KMOD_SHIFT) != 0;
  m.ctrl = (modifiers & KMOD_CTRL) != 0;
  m.alt = (modifiers & KMOD_ALT) != 0;
  m.caps_lock = (modifiers & KMOD_CAPS) != 0;
  m.num_lock = (modifiers & KMOD_NUM) != 0;
  return mapping.grey ? KeyForGreyScan(mapping.scan, m) : KeyForScan(mapping.scan, m);
}

}  // namespace host
