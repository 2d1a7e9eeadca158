// Keys of a browser's keyboard events -> PC keys. KeyboardEvent.code names the physical
// key ("KeyA", "ArrowUp", "Numpad7"), which gives the PC scan code of that place on a US
// keyboard, as the window does; the modifiers give the ASCII code. Plain C++, so it is
// tested natively.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// A browser shortcut neither program uses, which the page leaves to the browser (reload,
// zoom, find, the address bar, the tools, full screen, tabs): Ctrl with a letter but C,
// with a digit, minus, equals, Tab or a page key; Ctrl-Shift with a letter; Alt-D, Alt-E,
// Alt-F and Alt with Home or a left/right arrow; F11 and F12. Everything else (Alt-X,
// Alt-M, Alt-P, F1 to F10, Ctrl-C, Ctrl with the arrows ...) is the program's.
bool IsBrowserShortcut(const DomKey& event);

// The PC keys typed text gives (an on-screen keyboard's, which reports no key): printable
// ASCII as the US keyboard types it, with its scan code; other characters as their code
// page 437 code with scan code 0; characters the PC has no code for are dropped. A line
// feed is Enter.
std::vector<PcKey> PcKeysFromText(std::string_view utf8);

}  // namespace host
