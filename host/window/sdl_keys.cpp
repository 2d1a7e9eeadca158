/*
 * Translates an SDL keysym into a KeyPress: the physical key, the character the layout gives it,
 * and the modifier state. The assertions stop the build if SDL's numbering departs from the key
 * table's at the checked keys, because the scancode is passed on unconverted.
 */
#include "host/window/sdl_keys.h"

#include "host/usb_keys.h"

namespace host {

// SDL's scancodes are the USB usage IDs the key table is written in.
static_assert(SDL_SCANCODE_A == usb::kA && SDL_SCANCODE_Z == usb::kA + 25);
static_assert(SDL_SCANCODE_1 == usb::k1 && SDL_SCANCODE_0 == usb::k0);
static_assert(SDL_SCANCODE_RETURN == usb::kEnter && SDL_SCANCODE_SPACE == usb::kSpace);
static_assert(SDL_SCANCODE_SLASH == usb::kSlash && SDL_SCANCODE_NONUSHASH == usb::kNonUsHash);
static_assert(SDL_SCANCODE_F1 == usb::kF1 && SDL_SCANCODE_F12 == usb::kF12);
static_assert(SDL_SCANCODE_INSERT == usb::kInsert && SDL_SCANCODE_UP == usb::kUp);
static_assert(SDL_SCANCODE_KP_DIVIDE == usb::kKeypadDivide);
static_assert(SDL_SCANCODE_KP_1 == usb::kKeypad1 && SDL_SCANCODE_KP_9 == usb::kKeypad1 + 8);
static_assert(SDL_SCANCODE_KP_0 == usb::kKeypad0 && SDL_SCANCODE_KP_PERIOD == usb::kKeypadPeriod);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == usb::kNonUsBackslash);
static_assert(SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_MODE > SDL_SCANCODE_RGUI);

KeyPress KeyPressFromSdl(const SDL_Keysym& keysym) {
  KeyPress press;
  press.usage = int(keysym.scancode);
  // Key codes of keys that type a character are that character.
  if ((keysym.sym & SDLK_SCANCODE_MASK) == 0 && keysym.sym > 0 && keysym.sym < 0x110000) {
    // The A key's sym is 97 and is kept as 'a'; F1's sym carries the scancode bit, so layout_char
    // keeps its default.
    press.layout_char = char32_t(keysym.sym);
  }
  const Uint16 modifiers = keysym.mod;
  press.modifiers.shift = (modifiers & KMOD_SHIFT) != 0;
  press.modifiers.ctrl = (modifiers & KMOD_CTRL) != 0;
  // Only left Alt counts here. Right Alt sets alt_gr below instead, which keeps the two apart for
  // whoever reads the press.
  press.modifiers.alt = (modifiers & KMOD_LALT) != 0;
  press.modifiers.caps_lock = (modifiers & KMOD_CAPS) != 0;
  press.modifiers.num_lock = (modifiers & KMOD_NUM) != 0;
  press.alt_gr = (modifiers & (KMOD_RALT | KMOD_MODE)) != 0;
  return press;
}

}  // namespace host
