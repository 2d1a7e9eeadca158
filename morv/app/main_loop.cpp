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
  if (const SubsystemEntry entry = State().MainMenuEntries[item - 1]) entry();
}

// Back from subsystem MenuKind: the main screen again, with that subsystem's item
// highlighted and marked.
void ReturnToMainScreen() {
  Menu().CurrentItem = 4;
  Menu().MarkerItem = Menu().MenuKind;
  Menu().MenuKind = 0;
  // The subsystem's active frame is taken to stand on area 4: the main screen's first
  // HighlightArea erases it there, on the freshly cleared page.
  Display().ActiveArea = kHelpArea;
  // The flags that ended the subsystem's loops must not end the next one's.
  Loop().LeaveMenu = false;
  Loop().LeaveSubsystem = false;
  DrawMainScreen();
  MarkMenuItem(Menu().MarkerItem);
}

}  // namespace

void CarryOutMainChoice(int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
      ShowSubsystemWelcome(item);
      Menu().MenuKind = static_cast<uint8_t>(item);
      RunEntry(item);
      // A subsystem left through "QUIT" ends the program without the main screen.
      if (!Loop().QuitProgram) ReturnToMainScreen();
      break;
    case 4:
      MarkMenuItem(4);
      RunEntry(4);
      if (!Loop().QuitProgram) Loop().LeaveMenu = Loop().LeaveSubsystem = false;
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
  Menu().MarkerItem = 1;
  Menu().CurrentItem = 2;
  Menu().MenuKind = 0;
  DrawMainScreen();

  MenuLoopOptions menu;
  menu.item_count = kMainItems;
  menu.describe = DescribeMainItem;
  menu.choose = CarryOutMainChoice;
  menu.leave = [] { return Loop().QuitProgram; };
  menu.escape = EscapeAction::kQuit;
  menu.footer = FooterStrips::kQuitOnly;
  menu.alt_m = false;
  MenuLoop(menu);
}

}  // namespace morv
