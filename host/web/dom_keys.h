// Keys of a browser's keyboard events -> PC keys. KeyboardEvent.code names the physical
// key ("KeyA", "ArrowUp", "Numpad7"), which gives the PC scan code of that place on a US
// keyboard, as the window does; the modifiers give the ASCII code. Plain C++, so it is
// tested natively.
#pragma once

#include <optional>
#include <string_view>

#include "host/pc_keys.h"

namespace host {

// The USB usage ID of the key a KeyboardEvent.code names (host/usb_keys.h), or nullopt for
// keys the PC has no code for.
std::optional<int> UsbUsageFromDomCode(std::string_view code);

// What the browser tells of a key press.
struct DomKey {
  std::string_view code;  // KeyboardEvent.code
  std::string_view key;   // KeyboardEvent.key: what the key types ("a", "A", "7", "Home")
  bool shift = false, ctrl = false, alt = false;
};

// The PC key a browser key press gives, or nullopt (modifier keys alone, keys the PC has
// no code for). Caps Lock and Num Lock are read off what the key types: a letter key
// that types a capital without Shift (or a small letter with it) means Caps Lock, a
// keypad key that types a digit means Num Lock.
std::optional<PcKey> PcKeyFromDom(const DomKey& event);

}  // namespace host
