// The keyboard reader every loop of morv polls. Keys arrive as 16-bit codes: the ASCII
// code, or 300 plus the scan code for extended keys (arrows, function keys, Alt
// combinations). Alt-P is handled inside PollKey: it asks "Confirm Printing" and prints.
#pragma once

#include <cstdint>

#include "host/platform.h"

namespace morv {

// Key codes the program uses.
inline constexpr uint16_t kKeyBackspace = 8;
inline constexpr uint16_t kKeyTab = 9;
inline constexpr uint16_t kKeyEnter = 13;
inline constexpr uint16_t kKeyEsc = 27;
inline constexpr uint16_t kKeySpace = 32;
inline constexpr uint16_t kKeyAltP = 325;
inline constexpr uint16_t kKeyAltX = 345;
inline constexpr uint16_t kKeyAltM = 350;
inline constexpr uint16_t kKeyF3 = 361;
inline constexpr uint16_t kKeyF5 = 363;
inline constexpr uint16_t kKeyF6 = 364;
inline constexpr uint16_t kKeyF8 = 366;
inline constexpr uint16_t kKeyF9 = 367;
inline constexpr uint16_t kKeyF10 = 368;
inline constexpr uint16_t kKeyUp = 372;
inline constexpr uint16_t kKeyLeft = 375;
inline constexpr uint16_t kKeyRight = 377;
inline constexpr uint16_t kKeyDown = 380;
inline constexpr uint16_t kKeyIns = 382;
inline constexpr uint16_t kKeyDel = 383;
// Codes from here up are extended keys.
inline constexpr uint16_t kExtendedKeyBase = 300;

// The code of a key as the keyboard reports it: its ASCII code, or 300 + the scan code
// when the ASCII byte is 0 (the keyboard's "extended key follows" marker).
uint16_t KeyCode(host::PcKey key);

// The code of the last key PollKey read; 0 after a handled Alt-P.
inline uint16_t LastKey = 0;

// True while a yes/no box, a timed message, an entry box or a notice is open, or while
// PollKey handles Alt-P: Alt-P then comes back as an ordinary key (325), which the boxes
// ignore, so a print question never opens over another box.
inline bool PrintBusy = false;

// What YES to "Confirm Printing" does. The printing unit installs the screen dump here;
// until it does, the answer only closes the box.
using PrintScreenFunction = void (*)();
inline PrintScreenFunction PrintScreenHandler = nullptr;

// Reads one key into LastKey if one is waiting and returns true; returns false when none
// was waiting or the key was Alt-P and has been handled. Never waits. Also runs the mouse
// poll, so loops that poll keys see the mouse move.
bool PollKey();

// What a polling loop does when it found nothing to do: shows the display page and lets
// a few milliseconds of the host clock pass (in a window, less when input comes first),
// so an idle loop does not spin the processor and scripted waits advance.
inline constexpr uint32_t kIdleWaitMs = 10;
void IdleWait();

// Keeps PrintBusy set for its lifetime and restores the previous value afterwards.
class PrintBusyScope {
 public:
  PrintBusyScope() : previous_(PrintBusy) { PrintBusy = true; }
  ~PrintBusyScope() { PrintBusy = previous_; }
  PrintBusyScope(const PrintBusyScope&) = delete;
  PrintBusyScope& operator=(const PrintBusyScope&) = delete;

 private:
  bool previous_;
};

}  // namespace morv
