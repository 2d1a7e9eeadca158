/*
 * Builds the pair of character and scan code that a PC BIOS would report for a key, starting from
 * a scan code with modifiers, a character, or a key name such as "Ctrl-Left". Names are reduced to
 * a scan code and modifiers and then take the same path as real key presses, so both give the same
 * result. That path tries the character keys, the cursor block, the function keys and finally the
 * remaining special keys. Where several modifiers are held, Alt wins over Ctrl and Ctrl over
 * Shift. The tables are constant and nothing is remembered between calls; nullopt means that the
 * combination types nothing.
 */
#include "host/pc_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "host/cp437.h"

namespace host {
namespace {

// The US layout, by scan code: the character without and with shift.
struct CharKey {
  uint8_t scan;
  char normal;
  char shifted;
};
// Letters must stay lower case in the first column: CharacterKey computes the Ctrl codes by
// subtracting 'a' from it. The table is searched by scan code and, in ScanForChar, by either
// character.
constexpr std::array<CharKey, 48> kCharKeys = {{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
}};

const CharKey* FindCharKey(uint8_t scan_code) {
  for (const CharKey& k : kCharKeys) {
    if (k.scan == scan_code) return &k;
  }
  return nullptr;
}

// A key without a character: ascii 0 tells the program to look at the scan code instead.
constexpr PcKey Extended(uint8_t scan_code) {
  return PcKey{0, scan_code};
}

// The cursor block: plain, Ctrl and Alt scan codes (ascii 0), and the digit the keypad key
// types with Num Lock (0 for none).
struct NavKey {
  uint8_t scan;
  uint8_t ctrl_scan;
  uint8_t alt_scan;
  char digit;
};
// The 0x00 for keypad 5 marks that it has no Alt code; NavigationKey tests for it.
constexpr std::array<NavKey, 11> kNavKeys = {{
    {scan::kHome, 0x77, 0x97, '7'},
    {scan::kUp, 0x8D, 0x98, '8'},
    {scan::kPgUp, 0x84, 0x99, '9'},
    {scan::kLeft, 0x73, 0x9B, '4'},
    {scan::kKeypad5, 0x8F, 0x00, '5'},
    {scan::kRight, 0x74, 0x9D, '6'},
    {scan::kEnd, 0x75, 0x9F, '1'},
    {scan::kDown, 0x91, 0xA0, '2'},
    {scan::kPgDn, 0x76, 0xA1, '3'},
    {scan::kIns, 0x92, 0xA2, '0'},
    {scan::kDel, 0x93, 0xA3, '.'},
}};

const NavKey* FindNavKey(uint8_t scan_code) {
  for (const NavKey& k : kNavKeys) {
    if (k.scan == scan_code) return &k;
  }
  return nullptr;
}

// Alt and Ctrl are settled before Num Lock is looked at, so they never yield a digit. With
// `keypad` false, neither Num Lock nor Shift has any effect. For Home on the keypad, Num Lock
// alone gives '7', while Num Lock with Shift gives the cursor key again.
std::optional<PcKey> NavigationKey(const NavKey& nav, KeyModifiers m, bool keypad) {
  if (m.alt) {
    if (nav.alt_scan == 0) return std::nullopt;
    return Extended(nav.alt_scan);
  }
  if (m.ctrl) return Extended(nav.ctrl_scan);
  // On the keypad, Shift inverts Num Lock.
  if (keypad && (m.num_lock != m.shift)) return PcKey{uint8_t(nav.digit), nav.scan};
  if (nav.scan == scan::kKeypad5) return std::nullopt;  // no cursor function
  return Extended(nav.scan);
}

// Expects a scan code from F1 to F12, which KeyForScan checks first; another value would make the
// subtractions meaningless. Each modifier has its own run of codes: for F3, n is 2, giving 0x56
// with Shift, 0x60 with Ctrl and 0x6A with Alt.
std::optional<PcKey> FunctionKey(uint8_t scan_code, KeyModifiers m) {
  if (scan_code >= scan::kF1 && scan_code <= scan::kF10) {
    const uint8_t n = scan_code - scan::kF1;
    if (m.alt) return Extended(uint8_t(0x68 + n));
    if (m.ctrl) return Extended(uint8_t(0x5E + n));
    if (m.shift) return Extended(uint8_t(0x54 + n));
    return Extended(scan_code);
  }
  // F11 and F12 have runs of their own, apart from those of the first ten keys: Alt-F12 is 0x8B +
  // 1 = 0x8C.
  const uint8_t n = scan_code - scan::kF11;  // F11 or F12
  if (m.alt) return Extended(uint8_t(0x8B + n));
  if (m.ctrl) return Extended(uint8_t(0x89 + n));
  if (m.shift) return Extended(uint8_t(0x87 + n));
  return Extended(scan_code);
}

// Ctrl with a key that is not a letter: the few the BIOS gives a control code for.
std::optional<PcKey> CtrlSymbol(uint8_t scan_code) {
  switch (scan_code) {
    case 0x03:
      return PcKey{0x00, 0x03};  // Ctrl-2: NUL
    case 0x07:
      return PcKey{0x1E, 0x07};  // Ctrl-6
    case 0x0C:
      return PcKey{0x1F, 0x0C};  // Ctrl--
    case 0x1A:
      return PcKey{0x1B, 0x1A};  // Ctrl-[
    case 0x1B:
      return PcKey{0x1D, 0x1B};  // Ctrl-]
    case 0x2B:
      return PcKey{0x1C, 0x2B};  // Ctrl-backslash
    case 0x39:
      return PcKey{0x20, 0x39};  // Ctrl-Space
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> CharacterKey(const CharKey& k, KeyModifiers m) {
  const bool letter = std::isalpha(static_cast<unsigned char>(k.normal)) != 0;
  if (m.alt) {
    if (k.scan == scan::kSpace) return PcKey{' ', scan::kSpace};
    // The top row gets separate Alt codes, counted from the key '1': Alt-1 is 0x78, and Alt-0,
    // with scan code 0x0B, is 0x78 + 9 = 0x81.
    if (k.scan >= 0x02 && k.scan <= 0x0D) return Extended(uint8_t(0x78 + (k.scan - 0x02)));
    return Extended(k.scan);
  }
  if (m.ctrl) {
    // Ctrl-C gives 'c' - 'a' + 1 = 3, whatever Shift and Caps Lock say.
    if (letter) return PcKey{uint8_t(k.normal - 'a' + 1), k.scan};
    return CtrlSymbol(k.scan);
  }
  bool shifted = m.shift;
  // Caps Lock affects letters only, and Shift cancels it: with both on, the A key types 'a', while
  // the 1 key types '!'.
  if (letter && m.caps_lock) shifted = !shifted;
  return PcKey{uint8_t(shifted ? k.shifted : k.normal), k.scan};
}

}  // namespace

std::optional<uint8_t> ScanForChar(char c) {
  for (const CharKey& k : kCharKeys) {
    if (k.normal == c || k.shifted == c) return k.scan;
  }
  return std::nullopt;
}

// Control characters are handled first because the table has no entry for them. Both line endings
// become Enter with code 0x0D.
std::optional<PcKey> KeyForChar(char c) {
  switch (c) {
    case '\r':
    case '\n':
      return PcKey{0x0D, scan::kEnter};
    case '\t':
      return PcKey{0x09, scan::kTab};
    case '\b':
      return PcKey{0x08, scan::kBackspace};
    case 27:
      return PcKey{0x1B, scan::kEsc};
    default:
      break;
  }
  if (auto scan_code = ScanForChar(c)) return PcKey{uint8_t(c), *scan_code};
  return std::nullopt;
}

std::optional<PcKey> KeyForCharacter(char32_t c) {
  if (c < 0x80) return KeyForChar(char(c));
  // A character outside ASCII has no key in the US table, so it is reported with scan code 0.
  if (auto code = Cp437FromUnicode(c)) return PcKey{*code, 0};
  return std::nullopt;
}

// Treats cursor scan codes as keypad keys, so Num Lock can turn them into digits. Use
// KeyForGreyScan for the separate cursor block.
std::optional<PcKey> KeyForScan(uint8_t scan_code, KeyModifiers m) {
  if (const CharKey* k = FindCharKey(scan_code)) return CharacterKey(*k, m);
  if (const NavKey* nav = FindNavKey(scan_code)) return NavigationKey(*nav, m, /*keypad=*/true);
  if ((scan_code >= scan::kF1 && scan_code <= scan::kF10) || scan_code == scan::kF11 ||
      scan_code == scan::kF12) {
    return FunctionKey(scan_code, m);
  }
  switch (scan_code) {
    case scan::kEsc:
      if (m.alt) return Extended(scan::kEsc);
      return PcKey{0x1B, scan::kEsc};
    case scan::kBackspace:
      if (m.alt) return Extended(scan::kBackspace);
      if (m.ctrl) return PcKey{0x7F, scan::kBackspace};
      return PcKey{0x08, scan::kBackspace};
    case scan::kTab:
      if (m.alt) return std::nullopt;  // the desktop's window switch
      if (m.ctrl) return Extended(0x94);
      // Shift-Tab has no character of its own: it is told from Tab by ascii 0 with the same scan
      // code.
      if (m.shift) return Extended(scan::kTab);
      return PcKey{0x09, scan::kTab};
    case scan::kEnter:
      if (m.alt) return Extended(scan::kEnter);
      if (m.ctrl) return PcKey{0x0A, scan::kEnter};
      return PcKey{0x0D, scan::kEnter};
    case scan::kKeypadStar:
      if (m.alt) return Extended(scan::kKeypadStar);
      if (m.ctrl) return Extended(0x96);
      return PcKey{'*', scan::kKeypadStar};
    case scan::kKeypadMinus:
      if (m.alt) return Extended(0x4A);
      if (m.ctrl) return Extended(0x8E);
      return PcKey{'-', scan::kKeypadMinus};
    case scan::kKeypadPlus:
      if (m.alt) return Extended(0x4E);
      if (m.ctrl) return Extended(0x90);
      return PcKey{'+', scan::kKeypadPlus};
    default:
      return std::nullopt;
  }
}

// For keys that share a scan code with a keypad or main key but act differently. Cursor keys here
// never type digits, and the slash has codes for Ctrl and Alt that differ from the main slash key,
// where Ctrl gives nothing. Other scan codes go on to KeyForScan.
std::optional<PcKey> KeyForGreyScan(uint8_t scan_code, KeyModifiers m) {
  if (const NavKey* nav = FindNavKey(scan_code)) {
    if (scan_code == scan::kKeypad5) return std::nullopt;
    KeyModifiers no_shift = m;
    no_shift.shift = false;
    return NavigationKey(*nav, no_shift, /*keypad=*/false);
  }
  if (scan_code == 0x35) {  // grey slash
    if (m.alt) return Extended(0xA4);
    if (m.ctrl) return Extended(0x95);
    return PcKey{'/', 0x35};
  }
  return KeyForScan(scan_code, m);
}

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for `b` and would read past a
  // shorter one. The casts are needed because tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct NamedKey {
  std::string_view name;
  uint8_t scan;
  bool grey;  // a key of the cursor block
};
// Several names may share a scan code. The last field decides whether KeyFromName uses
// KeyForGreyScan or KeyForScan. F10 to F12 are not listed here; FindNamedKey tests them itself.
constexpr std::array<NamedKey, 31> kNamedKeys = {{
    {"Enter", scan::kEnter, false},
    {"Return", scan::kEnter, false},
    {"Esc", scan::kEsc, false},
    {"Escape", scan::kEsc, false},
    {"Tab", scan::kTab, false},
    {"Space", scan::kSpace, false},
    {"Backspace", scan::kBackspace, false},
    {"BS", scan::kBackspace, false},
    {"Up", scan::kUp, true},
    {"Down", scan::kDown, true},
    {"Left", scan::kLeft, true},
    {"Right", scan::kRight, true},
    {"Ins", scan::kIns, true},
    {"Insert", scan::kIns, true},
    {"Del", scan::kDel, true},
    {"Delete", scan::kDel, true},
    {"Home", scan::kHome, true},
    {"End", scan::kEnd, true},
    {"PgUp", scan::kPgUp, true},
    {"PageUp", scan::kPgUp, true},
    {"PgDn", scan::kPgDn, true},
    {"PageDown", scan::kPgDn, true},
    {"F1", 0x3B, false},
    {"F2", 0x3C, false},
    {"F3", 0x3D, false},
    {"F4", 0x3E, false},
    {"F5", 0x3F, false},
    {"F6", 0x40, false},
    {"F7", 0x41, false},
    {"F8", 0x42, false},
    {"F9", 0x43, false},
}};

std::optional<std::pair<uint8_t, bool>> FindNamedKey(std::string_view name) {
  if (EqualsIgnoringCase(name, "F10")) return std::pair{scan::kF10, false};
  if (EqualsIgnoringCase(name, "F11")) return std::pair{scan::kF11, false};
  if (EqualsIgnoringCase(name, "F12")) return std::pair{scan::kF12, false};
  for (const NamedKey& k : kNamedKeys) {
    if (EqualsIgnoringCase(name, k.name)) return std::pair{k.scan, k.grey};
  }
  return std::nullopt;
}

}  // namespace

// Accepts a single character, or a key name or character after modifiers in any order, with names
// and modifiers in any case. "Ctrl-Left" sets ctrl, leaves "Left", and ends in KeyForGreyScan with
// code 0x73.
std::optional<PcKey> KeyFromName(const std::string& full_name) {
  std::string_view name = full_name;
  // Must come before the modifiers are parsed: a lone character stands for itself, with its case
  // kept, so "A" types 'A' without any "Shift-".
  if (name.size() == 1) return KeyForChar(name[0]);
  {
    std::string_view rest = name;
    const auto c = NextUtf8(rest);
    // The name must be exactly one character; anything left over means it is a longer name, or no
    // key at all.
    if (c && *c >= 0x80 && rest.empty()) return KeyForCharacter(*c);
  }

  KeyModifiers m;
  bool any_modifier = false;
  for (;;) {
    // The size tests ask for at least one character after the hyphen. So "Ctrl--" leaves "-" and
    // gives 0x1F, while "Ctrl-" alone is not taken as a modifier and ends as nullopt.
    if (name.size() > 6 && EqualsIgnoringCase(name.substr(0, 6), "Shift-")) {
      m.shift = true;
      name.remove_prefix(6);
    } else if (name.size() > 5 && EqualsIgnoringCase(name.substr(0, 5), "Ctrl-")) {
      m.ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 4 && EqualsIgnoringCase(name.substr(0, 4), "Alt-")) {
      m.alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
    any_modifier = true;
  }

  if (auto named = FindNamedKey(name)) {
    return named->second ? KeyForGreyScan(named->first, m) : KeyForScan(named->first, m);
  }
  if (name.size() == 1 && any_modifier) {
    const char c = name[0];
    auto scan_code = ScanForChar(c);
    if (!scan_code) return std::nullopt;
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    // A character that needs shift (such as '!') brings it along; a letter's case does
    // not matter with a modifier (Alt-x is Alt-X).
    if (!letter && FindCharKey(*scan_code)->shifted == c && c != ' ') m.shift = true;
    // "Ctrl-^" arrives here with scan code 0x07, ctrl and the added shift, and gives 0x1E.
    // "Shift-a" and "Shift-A" both give 'A'.
    return KeyForScan(*scan_code, m);
  }
  return std::nullopt;
}

}  // namespace host
