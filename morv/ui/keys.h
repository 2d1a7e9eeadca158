// The keyboard reader every loop of morv polls. Keys arrive as 16-bit codes
// (morv/base/key_codes.h). Alt-P is handled inside PollKey: it asks "Confirm Printing" and prints.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/platform.h"
#include "morv/base/key_codes.h"
#include "morv/ui/menu_state.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

// The code of a key as the keyboard reports it: its ASCII code, or 300 + the scan code
// when the ASCII byte is 0 (the keyboard's "extended key follows" marker).
uint16_t KeyCode(host::PcKey key);

// Reads one key into LastKey if one is waiting and returns true; returns false when none
// was waiting or the key was Alt-P and has been handled. Never waits. Also runs the mouse
// poll, so loops that poll keys see the mouse move.
bool PollKey(Ui& ui);

// What a polling loop does when it found nothing to do: shows the display page and lets
// a few milliseconds of the host clock pass (in a window, less when input comes first),
// so an idle loop does not spin the processor and scripted waits advance. After a close
// request it sets the loop flags again (LoopFlags::CloseRequested).
inline constexpr uint32_t kIdleWaitMs = 10;
void IdleWait(Ui& ui);
// The same for a loop that acts only on keys and the mouse (a menu): in a window it rests
// until input comes, kRestWaitMs at most, so a program at rest does not wake 100 times a
// second; elsewhere (and while a script plays) it is IdleWait, and headless runs stay as
// they are.
inline constexpr uint32_t kRestWaitMs = 1000;
void RestUntilInput(Ui& ui);

// Asks `question` ("Confirm Printing" for Alt-P, "Confirm Printing!" for a Print item):
// YES dumps the screen once the printing unit has installed its dump
// (InstallPrintScreen); until then the answer only closes the box.
void ConfirmAndPrintScreen(Ui& ui, std::string_view question);

// Keeps PrintBusy set for its lifetime and restores the previous value afterwards.
class PrintBusyScope {
 public:
  explicit PrintBusyScope(KeyState& keys) : keys_(keys), previous_(keys.print_busy) {
    keys_.print_busy = true;
  }
  ~PrintBusyScope() { keys_.print_busy = previous_; }
  PrintBusyScope(const PrintBusyScope&) = delete;
  PrintBusyScope& operator=(const PrintBusyScope&) = delete;

 private:
  KeyState& keys_;
  bool previous_;
};

}  // namespace morv
