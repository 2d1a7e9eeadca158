/*
 * Runs the workbench as one blocking call: RunSimpleSample sets up the state, draws the screen,
 * shows the first display and then stays in MenuLoop until a loop flag tells it to leave. Chosen
 * items go through CarryOut, and ClickChoice turns a click into the same item numbers, so one
 * switch serves both. The WorkbenchState is a local passed on by reference, so edits last until
 * the call returns.
 */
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
#include "morv/ui/ui.h"

namespace morv {
namespace {

void CarryOut(Ui& ui, WorkbenchState& state, ExperimentState& experiment, GridState& grid,
              int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
      // A display that already holds the marker is not drawn again: with the marker at 2, item 1
      // draws and item 2 does nothing.
      if (ui.menu().marker_item != item) ShowPopulationDisplay(ui, grid, item, state.population);
      break;
    case 5:
      RunVariableEditor(ui, grid, state);
      break;
    case 6:
      RunDataEditor(ui, grid, state);
      break;
    case 7:
      RunQuickExperiments(ui, state, experiment, grid);
      break;
    case 8:
      ConfirmAndPrintScreen(ui, kConfirmPrinting);
      break;
    // The spot choices, 9 and 10, lie past the eight menu items, so they cannot collide with one.
    case kQuitSpotChoice:
      ConfirmQuit(ui);
      break;
    case kMainSpotChoice:
      ConfirmMainMenu(ui);
      break;
    default:
      break;
  }
}

// A click outside the menu items: the spots under "AltX Quit" and "AltM Main", else
// anywhere on the population table opens the data editor.
int ClickChoice(Ui& ui, int x, int y) {
  if (InQuitSpot(ui, x, y)) return kQuitSpotChoice;
  if (InMainSpot(ui, x, y)) return kMainSpotChoice;
  const Rect a = Area(ui, kUpperLeft);
  if (a.Contains(x, y)) return 6;
  // 0 matches no case in CarryOut, so a click elsewhere has no effect there.
  return 0;
}

void DrawWorkbenchAreas(Ui& ui, const WorkbenchState& state) {
  DrawWorkbenchArea1(ui, state.population);
  DrawAreaBox(ui, kUpperRight);
  DrawAreaBox(ui, kMenuArea);
  DrawPlainHelpArea(ui);
  HighlightArea(ui, kMenuArea);
  DrawMenuBox(ui);
}

}  // namespace

void RunSimpleSample(Ui& ui, ExperimentState& experiment, GridState& grid) {
  WorkbenchState state;
  // Must come before BuildScreen, whose callback reads state.population. It also resets the
  // quick-experiment conditions in the shared experiment state.
  EnterWorkbench(state, experiment);
  ui.menu().menu_kind = static_cast<uint8_t>(Screen::Workbench);
  ui.menu().current_item = 2;
  ui.menu().marker_item = 2;
  ui.display().active_area = kUpperHalf;
  BuildScreen(ui, [&] { DrawWorkbenchAreas(ui, state); });
  HighlightWorkbenchItem(ui, 1);
  // The first look: the parameters (the marker stands at 2, so they are drawn).
  CarryOut(ui, state, experiment, grid, 1);

  MenuLoopOptions menu;
  menu.item_count = kWorkbenchItems;
  menu.describe = DescribeWorkbenchItem;
  menu.choose = [&](int item) { CarryOut(ui, state, experiment, grid, item); };
  menu.click_choice = [&ui](int x, int y) { return ClickChoice(ui, x, y); };
  menu.leave = [&ui] { return ui.loop().leave_subsystem || ui.loop().quit_program; };
  menu.escape = EscapeAction::kMainMenu;
  menu.footer = FooterStrips::kNone;
  menu.right_is_enter = true;
  MenuLoop(ui, menu);
}

}  // namespace morv
