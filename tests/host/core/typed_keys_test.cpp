/*
 * Plays sequences of window-system events into TypedKeys and compares the PC keys it hands to its
 * callback. A key press tells the place of the key and the layout's character for it; the text
 * that may follow tells what was really typed; the end of events tells that no text is coming. The
 * expected keys show how the three combine: typed characters take their ascii from the text and
 * their scan code from the press, while control keys and combinations come from the press alone.
 */
#include "host/typed_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/usb_keys.h"

namespace host {
namespace {

// What a window system reports, in order; End is "nothing more is queued".
struct Event {
  enum Kind { kDown, kText, kEnd } kind;
  KeyPress press{};
  std::string text{};
};

// layout_char is what the key types by itself in the user's layout, 0 if nothing; it may differ
// from the US character at that place.
Event Down(int usage, char32_t layout_char, KeyModifiers m = {}, bool alt_gr = false) {
  return {Event::kDown, KeyPress{usage, layout_char, m, alt_gr}};
}
Event Text(std::string text) {
  return {Event::kText, {}, std::move(text)};
}
Event End() {
  return {Event::kEnd};
}

// Runs the events through a fresh TypedKeys, so no held press leaks from one case into the next.
// The keys are declared before it because its callback refers to them.
std::vector<PcKey> Typed(const std::vector<Event>& events) {
  std::vector<PcKey> keys;
  TypedKeys typed([&](PcKey key) { keys.push_back(key); });
  for (const Event& e : events) {
    if (e.kind == Event::kDown) typed.KeyDown(e.press);
    if (e.kind == Event::kText) typed.Text(e.text);
    if (e.kind == Event::kEnd) typed.EndOfEvents();
  }
  return keys;
}

// The letters' usage codes run in alphabetical order from kA, so an offset is the distance from A:
// Q is 16 letters on.
constexpr int kQ = usb::kA + 16, kM = usb::kA + 12, kX = usb::kA + 23, kC = usb::kA + 2;
constexpr int kLeftShift = 0xE1, kRightAlt = 0xE6;
constexpr KeyModifiers kShift{.shift = true}, kCtrl{.ctrl = true}, kAlt{.alt = true};
constexpr uint8_t kScanQ = 0x10, kScanA = 0x1E, kScan8 = 0x09, kScanSemicolon = 0x27;

TEST(TypedKeys, CharactersComeFromTheTextWithTheScanCodeOfTheKeyThatTypedThem) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<PcKey> keys;
  };
  // Characters beyond ASCII arrive as UTF-8 and leave as code page 437: é becomes 0x82. The dead
  // key types nothing by itself, so ê takes the scan code of the E key, 0x12, pressed after it.
  // Text without a press gets scan code 0.
  const Case cases[] = {
      {"a US letter", {Down(usb::kA, 'a'), Text("a"), End()}, {{'a', kScanA}}},
      {"AZERTY: the key in Q's place types a", {Down(kQ, 'a'), Text("a"), End()}, {{'a', kScanQ}}},
      {"shift is held down before the letter",
       {Down(kLeftShift, 0, kShift), Down(usb::kA, 'a', kShift), Text("A"), End()},
       {{'A', kScanA}}},
      {"an accented letter of its own key",
       {Down(usb::k1 + 1, U'é'), Text("é"), End()},
       {{0x82, 0x03}}},
      {"a dead key, then the letter it accents",
       {Down(usb::kLeftBracket, 0), End(), Down(usb::kA + 4, 'e'), Text("ê"), End()},
       {{0x88, 0x12}}},
      {"text with no key (an input method, or a character the layout lacks)",
       {Text("Ñ"), Text("x"), End()},
       {{0xA5, 0}, {'x', 0}}},
      {"cp437 has no euro sign: nothing is typed", {Down(usb::kA + 4, 'e'), Text("€")}, {}},
      {"the picture of a control is not that control", {Text("☺")}, {}},
      {"keypad digits with Num Lock keep their scan codes",
       {Down(usb::kKeypad1 + 6, 0, {.num_lock = true}), Text("7"), End()},
       {{'7', 0x47}}},
      {"the key beside left Shift, which a US keyboard lacks",
       {Down(usb::kNonUsBackslash, '<'), Text("<"), End()},
       {{'<', 0x56}}},
      {"a space", {Down(usb::kSpace, ' '), Text(" "), End()}, {{' ', 0x39}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Typed(c.events), c.keys);
  }
}

TEST(TypedKeys, KeysThatTypeNoCharacterAndCombinationsComeFromTheKey) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    const char* key;  // its script name
  };
  // With Alt, a letter is found by the layout's character and not by the key's place: M in the US
  // semicolon's place is still Alt-M. If that character is no letter, as with & on the 1 key, the
  // place decides. Text that follows such a key must not add a second one.
  const Case cases[] = {
      {"Enter", {Down(usb::kEnter, '\r'), End()}, "Enter"},
      {"Esc", {Down(usb::kEsc, 27), End()}, "Esc"},
      {"Backspace", {Down(usb::kBackspace, '\b'), End()}, "Backspace"},
      {"Shift-Tab", {Down(usb::kTab, '\t', kShift), End()}, "Shift-Tab"},
      {"Up", {Down(usb::kUp, 0), End()}, "Up"},
      {"Del", {Down(usb::kDelete, 0x7F), End()}, "Del"},
      {"F10", {Down(usb::kF1 + 9, 0), End()}, "F10"},
      {"keypad 8 without Num Lock, even if text follows",
       {Down(usb::kKeypad1 + 7, 0), Text("8"), End()},
       "Up"},
      {"Ctrl-C", {Down(kC, 'c', kCtrl), End()}, "Ctrl-C"},
      {"Alt-X: the text X adds is dropped", {Down(kX, 'x', kAlt), Text("x"), End()}, "Alt-X"},
      {"AZERTY Alt-M: M is where US has the semicolon",
       {Down(usb::kSemicolon, 'm', kAlt), Text("m"), End()},
       "Alt-M"},
      {"Alt with a key that is no letter keeps its place",
       {Down(usb::k1, '&', kAlt), Text("&"), End()},
       "Alt-1"},
      {"right Alt where it is Alt: the key types its own character",
       {Down(kRightAlt, 0, {}, true), Down(usb::kA + 15, 'p', {}, true), Text("p"), End()},
       "Alt-P"},
      {"right Alt with a key that types nothing", {Down(kX, 'x', {}, true), End()}, "Alt-X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Names in the table must be ones KeyFromName knows, since the result is dereferenced
    // unchecked.
    EXPECT_EQ(Typed(c.events), std::vector<PcKey>{*KeyFromName(c.key)});
  }
}

TEST(TypedKeys, RightAltTypesTheThirdCharacterOfAKeyWhereTheLayoutHasOne) {
  // French: AltGr with the key of 8 (which types "_" by itself) types a backslash; Spanish:
  // AltGr-2 types "@"; on Windows AltGr arrives as Ctrl and right Alt.
  EXPECT_EQ(Typed({Down(usb::k1 + 7, '_', {}, true), Text("\\"), End()}),
            (std::vector<PcKey>{{'\\', kScan8}}));
  // The press alone looks like Ctrl-2. Only the text, which differs from the key's own character
  // 2, shows that the layout has a third character here, so the modifiers are dropped and the
  // key's scan code 0x03 is kept.
  EXPECT_EQ(Typed({Down(usb::k1 + 1, '2', kCtrl, true), Text("@"), End()}),
            (std::vector<PcKey>{{'@', 0x03}}));
}

TEST(TypedKeys, EachPressGivesOneKey) {
  // A word typed on AZERTY, Enter, then Alt-X and Ctrl-C: no letter twice, none lost.
  const std::vector<PcKey> keys =
      Typed({Down(usb::kA + 4, 'e'), Text("e"), Down(kQ, 'a'), Text("a"), End(),
             Down(usb::kSemicolon, 'm'), Text("m"), Down(usb::kEnter, '\r'), End(),
             Down(kX, 'x', kAlt), Text("x"), Down(kC, 'c', kCtrl), End()});
  // Several presses arrive before one end of events, so each text has to pair with the press just
  // before it: e gets 0x12 and not the scan code of the next key. The x sent after Alt-X must not
  // reach the list.
  const std::vector<PcKey> expected = {{'e', 0x12},           {'a', kScanQ},
                                       {'m', kScanSemicolon}, *KeyFromName("Enter"),
                                       *KeyFromName("Alt-X"), *KeyFromName("Ctrl-C")};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace host
