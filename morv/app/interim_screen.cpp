/*
 * Clears graphics page 0, presents it and polls the mouse and keyboard until Esc arrives.
 */
#include "morv/app/interim_screen.h"

#include "morv/dos/host_access.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"

namespace morv {

void RunInterimScreenUntilEscape() {
  constexpr uint8_t kEscape = 27;
  constexpr uint32_t kIdleMs = 10;
  gfx::Graphics& g = gfx::G();
  g.SetActivePage(0);
  g.SetVisualPage(0);
  g.ClearDevice();
  Host().Present();
  ShowMouse();
  for (;;) {
    MousePoll();
    const std::optional<host::PcKey> key = Host().PollKey();
    if (!key) {
      // Sleeps only when no key is waiting, so queued keys are read without delay.
      Host().SleepMs(kIdleMs);
      continue;
    }
    if (key->ascii == kEscape) break;
  }
  HideMouse();
}

}  // namespace morv
