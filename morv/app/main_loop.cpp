#include "morv/app/main_loop.h"

#include "morv/app/main_screen.h"
#include "morv/app/welcome_screens.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

constexpr int kQuitStripChoice = 6;

void RunEntry(const SubsystemTable& subsystems, int item) {
  if (const SubsystemEntry& entry = subsystems[item - 1]) entry();
}

// Back from subsystem menu_kind: the main screen again, with that subsystem's item
// highlighted and marked.
void ReturnToMainScreen(Ui& ui) {
  MenuState& menu = ui.menu();
  menu.current_item = 4;
  menu.marker_item = menu.menu_kind;
  menu.menu_kind = 0;
  // The subsystem's active frame is taken to stand on area 4: the main screen's first
  // HighlightArea erases it there, on the freshly cleared page.
  ui.display().active_area = kHelpArea;
  // The flags that ended the subsystem's loops must not end the next one's.
  ui.loop().leave_menu = false;
  ui.loop().leave_subsystem = false;
  DrawMainScreen(ui);
  MarkMenuItem(ui, menu.marker_item);
}

}  // namespace

void CarryOutMainChoice(Ui& ui, const SubsystemTable& subsystems, int item) {
  LoopFlags& loop = ui.loop();
  switch (item) {
    case 1:
    case 2:
    case 3:
      ShowSubsystemWelcome(ui, item);
      ui.menu().menu_kind = static_cast<uint8_t>(item);
      RunEntry(subsystems, item);
      // A subsystem left through "QUIT" ends the program without the main screen.
      if (!loop.quit_program) ReturnToMainScreen(ui);
      break;
    case 4:
      MarkMenuItem(ui, 4);
      RunEntry(subsystems, 4);
      if (!loop.quit_program) loop.leave_menu = loop.leave_subsystem = false;
      break;
    case kQuitStripChoice:
      ConfirmQuit(ui);
      break;
    default:
      break;
  }
}

void RunMainLoop(Ui& ui, const SubsystemTable& subsystems) {
  ShowMouse(ui);
  ui.menu().marker_item = 1;
  ui.menu().current_item = 2;
  ui.menu().menu_kind = 0;
  DrawMainScreen(ui);

  MenuLoopOptions menu;
  menu.item_count = kMainItems;
  menu.describe = DescribeMainItem;
  menu.choose = [&ui, &subsystems](int item) { CarryOutMainChoice(ui, subsystems, item); };
  menu.leave = [&ui] { return ui.loop().quit_program; };
  menu.escape = EscapeAction::kQuit;
  menu.footer = FooterStrips::kQuitOnly;
  menu.alt_m = false;
  MenuLoop(ui, menu);
}

}  // namespace morv
