// Key presses and typed text -> PC keys, for window systems that report both (a key went
// down; it typed "é"). Characters follow the user's layout: they come from the text, with
// the scan code of the key that typed them. Keys that type nothing (arrows, F-keys, Enter,
// Esc ...) and Ctrl/Alt combinations come from the key itself, as on a US keyboard. Each
// press gives one PC key: the text a combination also types is dropped. Plain C++, so it
// is tested without a window.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "host/pc_keys.h"

namespace host {

struct KeyPress {
  int usage = 0;             // USB usage ID of the physical key (host/usb_keys.h); 0 unknown
  char32_t layout_char = 0;  // the character the user's layout puts on the key unshifted
                             // ('m' for the M key wherever it sits), 0 for none
  KeyModifiers modifiers;    // alt: the left Alt key
  bool alt_gr = false;       // the right Alt key: Alt on some layouts, a shift on others
};

class TypedKeys {
 public:
  explicit TypedKeys(std::function<void(PcKey)> typed) : typed_(std::move(typed)) {}

  void KeyDown(const KeyPress& press);
  // Text in UTF-8. Characters code page 437 does not have are dropped: no PC key types them.
  void Text(std::string_view utf8);
  // Nothing more is queued. The window system queues a key's text with the key itself, so
  // a right-Alt press with no text of its own by now is an Alt combination.
  void EndOfEvents();

 private:
  enum class Expect {
    kAnything,    // text without a key (an input method's): scan code 0
    kTextOfKey,   // the key types a character: its text comes next
    kNoText,      // the key gave its PC key already: its text, if any, is dropped
    kAltGrOrAlt,  // right Alt: text of a third level, or else an Alt combination
  };
  void TypeText(std::string_view utf8, uint8_t scan_code);
  void Type(std::optional<PcKey> key) {
    if (key) typed_(*key);
  }

  std::function<void(PcKey)> typed_;
  Expect expect_ = Expect::kAnything;
  uint8_t scan_code_ = 0;         // of the key whose text is awaited
  char32_t layout_char_ = 0;      // with kAltGrOrAlt: what the key types by itself
  std::optional<PcKey> alt_key_;  // with kAltGrOrAlt: the Alt combination
};

}  // namespace host
