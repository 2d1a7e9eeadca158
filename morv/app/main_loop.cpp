#include "morv/app/main_loop.h"

#include "morv/app/main_screen.h"
#include "morv/app/welcome_screens.h"
#include "morv/base/loop_flags.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr int kQuitStripChoice = 6;

void RunEntry(int item) {
  if (const SubsystemEntry entry = MainMenuEntries[item - 1]) entry();
}

// Back from subsystem MenuKind: the main screen again, with that subsystem's item
// highlighted and marked.
void ReturnToMainScreen() {
  CurrentItem = 4;
  MarkerItem = MenuKind;
  MenuKind = 0;
  // The subsystem's active frame is taken to stand on area 4: the main screen's first
  // HighlightArea erases it there, on the freshly cleared page.
  ActiveArea = kHelpArea;
  // The flags that ended the subsystem's loops must not end the next one's.
  LeaveMenu = false;
  LeaveSubsystem = false;
  DrawMainScreen();
  MarkMenuItem(MarkerItem);
}

}  // namespace

void CarryOutMainChoice(int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
      ShowSubsystemWelcome(item);
      MenuKind = static_cast<uint8_t>(item);
      RunEntry(item);
      // A subsystem left through "QUIT" ends the program without the main screen.
      if (!QuitProgram) ReturnToMainScreen();
      break;
    case 4:
      MarkMenuItem(4);
      RunEntry(4);
      if (!QuitProgram) LeaveMenu = LeaveSubsystem = false;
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
  MarkerItem = 1;
  CurrentItem = 2;
  MenuKind = 0;
  DrawMainScreen();

  MenuLoopSpec menu;
  menu.item_count = kMainItems;
  menu.describe = DescribeMainItem;
  menu.choose = CarryOutMainChoice;
  menu.leave = [] { return QuitProgram; };
  menu.escape = EscapeAction::kQuit;
  menu.footer = FooterStrips::kQuitOnly;
  menu.alt_m = false;
  MenuLoop(menu);
}

}  // namespace morv
