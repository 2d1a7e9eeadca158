#include "morv/ui/keys.h"

#include "morv/dos/host_access.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"

namespace morv {

uint16_t KeyCode(host::PcKey key) {
  if (key.ascii == 0) return static_cast<uint16_t>(kExtendedKeyBase + key.scan);
  return key.ascii;
}

bool PollKey() {
  MousePoll();
  const std::optional<host::PcKey> key = Host().PollKey();
  if (!key) return false;
  Keys().last_key = KeyCode(*key);
  if (Keys().last_key == kKeyAltP && !Keys().print_busy) {
    {
      PrintBusyScope busy;
      ConfirmAndPrintScreen("Confirm Printing");
    }
    Keys().last_key = 0;
    return false;
  }
  return true;
}

void ConfirmAndPrintScreen(std::string_view question) {
  if (Confirm(question) && Toolkit().print_screen_handler != nullptr) {
    Toolkit().print_screen_handler();
  }
}

void IdleWait() {
  // Whatever cleared a flag since the close, every loop still ends.
  if (Loop().close_requested) Loop().RequestClose();
  Host().Present();
  Host().WaitForInput(kIdleWaitMs);
}

void RestUntilInput() {
  // A script's keys are no window events: while one plays, the program looks as often
  // as before.
  if (Host().options().video != host::Video::Window || !Host().options().script_path.empty()) {
    IdleWait();
    return;
  }
  Host().Present();
  Host().WaitForInput(kRestWaitMs);
}

}  // namespace morv
