#include "morv/ui/keys.h"

#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/ui.h"

namespace morv {

uint16_t KeyCode(host::PcKey key) {
  if (key.ascii == 0) return static_cast<uint16_t>(kExtendedKeyBase + key.scan);
  return key.ascii;
}

bool PollKey(Ui& ui) {
  MousePoll(ui);
  const std::optional<host::PcKey> key = ui.host.PollKey();
  if (!key) return false;
  KeyState& keys = ui.keys();
  keys.last_key = KeyCode(*key);
  if (keys.last_key == kKeyAltP && !keys.print_busy) {
    {
      PrintBusyScope busy(keys);
      ConfirmAndPrintScreen(ui, "Confirm Printing");
    }
    keys.last_key = 0;
    return false;
  }
  return true;
}

void ConfirmAndPrintScreen(Ui& ui, std::string_view question) {
  if (Confirm(ui, question) && ui.toolkit.print_screen_handler) ui.toolkit.print_screen_handler(ui);
}

void IdleWait(Ui& ui) {
  // Whatever cleared a flag since the close, every loop still ends.
  if (ui.loop().close_requested) ui.loop().RequestClose();
  ui.host.Present();
  ui.host.WaitForInput(kIdleWaitMs);
}

void RestUntilInput(Ui& ui) {
  // A script's keys are no window events: while one plays, the program looks as often
  // as before.
  if (ui.host.options().video != host::Video::Window || !ui.host.options().script_path.empty()) {
    IdleWait(ui);
    return;
  }
  ui.host.Present();
  ui.host.WaitForInput(kRestWaitMs);
}

}  // namespace morv
