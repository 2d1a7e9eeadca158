#include "morv/simple/workbench_screen.h"

#include "morv/base/program_state.h"
#include "morv/sampling/sampling.h"
#include "morv/simple/editor_screens.h"
#include "morv/simple/population_screens.h"
#include "morv/simple/quick_screen.h"
#include "morv/simple/simple_texts.h"
#include "morv/simple/workbench_drawing.h"
#include "morv/simple/workbench_state.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

void CarryOut(WorkbenchState& state, int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
      if (Menu().marker_item != item) ShowPopulationDisplay(item, state.population);
      break;
    case 5:
      RunVariableEditor(state);
      break;
    case 6:
      RunDataEditor(state);
      break;
    case 7:
      RunQuickExperiments(state);
      break;
    case 8:
      ConfirmAndPrintScreen(kConfirmPrinting);
      break;
    case kQuitSpotChoice:
      ConfirmQuit();
      break;
    case kMainSpotChoice:
      ConfirmMainMenu();
      break;
    default:
      break;
  }
}

// A click outside the menu items: the spots under "AltX Quit" and "AltM Main", else
// anywhere on the population table opens the data editor.
int ClickChoice(int x, int y) {
  if (InQuitSpot(x, y)) return kQuitSpotChoice;
  if (InMainSpot(x, y)) return kMainSpotChoice;
  const Rect a = Area(kUpperLeft);
  if (a.Contains(x, y)) return 6;
  return 0;
}

void DrawWorkbenchAreas(const WorkbenchState& state) {
  DrawWorkbenchArea1(state.population);
  DrawAreaBox(kUpperRight);
  DrawAreaBox(kMenuArea);
  DrawPlainHelpArea();
  HighlightArea(kMenuArea);
  DrawMenuBox();
}

}  // namespace

void RunSimpleSample() {
  WorkbenchState state;
  EnterWorkbench(state, SharedExperiment());
  Menu().menu_kind = static_cast<uint8_t>(Screen::Workbench);
  Menu().current_item = 2;
  Menu().marker_item = 2;
  Display().active_area = kUpperHalf;
  BuildScreen([&] { DrawWorkbenchAreas(state); });
  HighlightWorkbenchItem(1);
  // The first look: the parameters (the marker stands at 2, so they are drawn).
  CarryOut(state, 1);

  MenuLoopOptions menu;
  menu.item_count = kWorkbenchItems;
  menu.describe = DescribeWorkbenchItem;
  menu.choose = [&](int item) { CarryOut(state, item); };
  menu.click_choice = ClickChoice;
  menu.leave = [] { return Loop().leave_subsystem || Loop().quit_program; };
  menu.escape = EscapeAction::kMainMenu;
  menu.footer = FooterStrips::kNone;
  menu.right_is_enter = true;
  MenuLoop(menu);
}

}  // namespace morv
