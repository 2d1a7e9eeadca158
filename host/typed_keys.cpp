#include "host/typed_keys.h"

#include "host/cp437.h"
#include "host/usb_keys.h"

namespace host {
namespace {

// Shift, Ctrl, Alt, GUI, AltGr (past the USB range) and the lock keys type nothing and do
// not end the press they modify.
bool IsModifierKey(int usage) {
  constexpr int kCapsLock = 0x39, kScrollLock = 0x47, kNumLock = 0x53, kLeftControl = 0xE0;
  return usage >= kLeftControl || usage == kCapsLock || usage == kScrollLock || usage == kNumLock;
}

char32_t Lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool TypesCharacter(const PcKey& key) {
  return key.ascii >= 0x20 && key.ascii != 0x7F;
}

}  // namespace

void TypedKeys::KeyDown(const KeyPress& press) {
  if (IsModifierKey(press.usage)) return;
  EndOfEvents();

  const bool combination = press.modifiers.ctrl || press.modifiers.alt || press.alt_gr;
  if (!combination) {
    const std::optional<PcKey> key = PcKeyFromUsbUsage(press.usage, press.modifiers);
    if (key && !TypesCharacter(*key)) {
      Type(key);
      expect_ = Expect::kNoText;
      return;
    }
    // A character key, or one a US keyboard lacks: what it types comes as text.
    expect_ = Expect::kTextOfKey;
    scan_code_ = PcScanFromUsbUsage(press.usage);
    return;
  }

  // Alt-M is Alt with the key labelled M, wherever the layout puts it; keys that are not
  // Latin letters keep their place.
  const char32_t letter = Lower(press.layout_char);
  const int usage = letter >= 'a' && letter <= 'z' ? usb::kA + int(letter - 'a') : press.usage;
  KeyModifiers modifiers = press.modifiers;
  modifiers.alt = modifiers.alt || press.alt_gr;
  const std::optional<PcKey> key = PcKeyFromUsbUsage(usage, modifiers);
  if (press.alt_gr && !press.modifiers.alt) {
    expect_ = Expect::kAltGrOrAlt;
    scan_code_ = PcScanFromUsbUsage(press.usage);
    layout_char_ = letter;
    alt_key_ = key;
    return;
  }
  Type(key);
  expect_ = Expect::kNoText;
}

void TypedKeys::Text(std::string_view utf8) {
  const Expect expected = expect_;
  expect_ = Expect::kAnything;
  switch (expected) {
    case Expect::kAnything:
      TypeText(utf8, 0);
      break;
    case Expect::kTextOfKey:
      TypeText(utf8, scan_code_);
      break;
    case Expect::kNoText:
      break;
    case Expect::kAltGrOrAlt: {
      // Where right Alt is Alt, the key types its own character (X gives "x" for Alt-X).
      std::string_view rest = utf8;
      const std::optional<char32_t> c = NextUtf8(rest);
      if (c && rest.empty() && Lower(*c) == layout_char_) {
        Type(alt_key_);
      } else {
        TypeText(utf8, scan_code_);
      }
      break;
    }
  }
}

void TypedKeys::EndOfEvents() {
  if (expect_ == Expect::kAltGrOrAlt) Type(alt_key_);
  expect_ = Expect::kAnything;
}

void TypedKeys::TypeText(std::string_view utf8, uint8_t scan_code) {
  while (!utf8.empty()) {
    const std::optional<char32_t> c = NextUtf8(utf8);
    if (!c || *c < 0x20 || *c == 0x7F) continue;  // controls come as keys, not as text
    if (*c < 0x80) {
      typed_(PcKey{uint8_t(*c), scan_code});
    } else if (const std::optional<uint8_t> code = Cp437FromUnicode(*c); code && *code >= 0x80) {
      typed_(PcKey{*code, scan_code});  // the pictures of codes below 0x80 are controls
    }
  }
}

}  // namespace host
