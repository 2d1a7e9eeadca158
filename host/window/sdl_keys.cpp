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

std::optional<PcKey> PcKeyFromSdl(SDL_Scancode scancode, Uint16 modifiers) {
  KeyModifiers m;
  m.shift = (modifiers & KMOD_SHIFT) != 0;
  m.ctrl = (modifiers & KMOD_CTRL) != 0;
  m.alt = (modifiers & KMOD_ALT) != 0;
  m.caps_lock = (modifiers & KMOD_CAPS) != 0;
  m.num_lock = (modifiers & KMOD_NUM) != 0;
  return PcKeyFromUsbUsage(int(scancode), m);
}

}  // namespace host
