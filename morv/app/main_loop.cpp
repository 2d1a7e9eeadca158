#include "morv/app/main_loop.h"

#include "morv/app/main_screen.h"
#include "morv/app/welcome_screens.h"
#include "morv/base/program_state.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

constexpr int kQuitStripChoice = 6;

void RunEntry(int item) {
  if (const SubsystemEntry entry = State().main_menu_entries[item - 1]) entry();
}

// Back from subsystem MenuKind: the main screen again, with that subsystem's item
// highlighted and marked.
void ReturnToMainScreen() {
  Menu().current_item = 4;
  Menu().marker_item = Menu().menu_kind;
  Menu().menu_kind = 0;
  // The subsystem's active frame is taken to stand on area 4: the main screen's first
  // HighlightArea erases it there, on the freshly cleared page.
  Display().active_area = kHelpArea;
  // The flags that ended the subsystem's loops must not end the next one's.
  Loop().leave_menu = false;
  Loop().leave_subsystem = false;
  DrawMainScreen();
  MarkMenuItem(Menu().marker_item);
}

}  // namespace

void CarryOutMainChoice(int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
      ShowSubsystemWelcome(item);
      Menu().menu_kind = static_cast<uint8_t>(item);
      RunEntry(item);
      // A subsystem left through "QUIT" ends the program without the main screen.
      if (!Loop().quit_program) ReturnToMainScreen();
      break;
    case 4:
      MarkMenuItem(4);
      RunEntry(4);
      if (!Loop().quit_program) Loop().leave_menu = Loop().leave_subsystem = false;
      break;
    case kQuitStripChoice:
      ConfirmQuit();
      break;
    default:
      break;
  }
}

void RunMainLoop() {
  ShowMouse();
  Menu().marker_item = 1;
  Menu().current_item = 2;
  Menu().menu_kind = 0;
  DrawMainScreen();

  MenuLoopOptions menu;
  menu.item_count = kMainItems;
  menu.describe = DescribeMainItem;
  menu.choose = CarryOutMainChoice;
  menu.leave = [] { return Loop().quit_program; };
  menu.escape = EscapeAction::kQuit;
  menu.footer = FooterStrips::kQuitOnly;
  menu.alt_m = false;
  MenuLoop(menu);
}

}  // namespace morv
