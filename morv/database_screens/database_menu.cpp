/*
 * Runs the database menu box. RunDatabase bundles the states it was given into one DatabaseScreen,
 * draws the areas, opens the population list at once and then hands control to MenuLoop, which
 * calls back into CarryOutDatabaseChoice for a chosen item. When a list returns, the menu box is
 * drawn again unless a loop flag says that the subsystem or the program is being left. The current
 * population lives in DatabaseState, so the number in area 3 follows whatever a list changed.
 */
#include "morv/database_screens/database_menu.h"

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/database_screens/database_state.h"
#include "morv/database_screens/database_texts.h"
#include "morv/database_screens/lists.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/sampling.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// Numbered from 1, so item k has its description at kDatabaseItemLines[k - 1]; the order here and
// there must stay the same.
enum DatabaseItem : int { kPopulationItem = 1, kVariablesItem, kExperimentsItem, kPrintItem };

void DescribeDatabaseItem(Ui& ui, int item) {
  if (item < 1 || item > static_cast<int>(kDatabaseItemLines.size())) return;
  DrawItemDescription(ui, kDatabaseItemLines[item - 1][0], kDatabaseItemLines[item - 1][1], false);
}

// Back from a list: area 3 (the population may have changed), the marker on the item
// used, area 4's standard help, the active frame on area 3 and the item highlighted.
void ReturnToMenuBox(const DatabaseScreen& screen, int item) {
  Ui& ui = screen.ui;
  DrawDatabaseMenuArea(ui, screen.database);
  MarkMenuItem(ui, item);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  HighlightArea(ui, kMenuArea);
  ui.menu().current_item = 0;  // so that the highlight is drawn again on the same item
  HighlightMenuItem(ui, item, DescribeDatabaseItem);
}

void CarryOutDatabaseChoice(const DatabaseScreen& screen, int item) {
  bool leave = false;
  switch (item) {
    case kPopulationItem:
      RunPopulationList(screen, leave);
      break;
    case kVariablesItem:
      RunVariableList(screen, leave);
      break;
    case kExperimentsItem:
      RunExperimentList(screen);
      break;
    case kPrintItem:
      ConfirmAndPrintScreen(screen.ui, kConfirmPrinting);
      // Printing opens no list, so there is no menu box to restore.
      return;
    default:
      return;
  }
  // With either flag set the menu is about to close, so restoring its box would be wasted drawing.
  if (screen.ui.loop().quit_program || screen.ui.loop().leave_subsystem) return;
  ReturnToMenuBox(screen, item);
}

void DrawDatabaseAreas(Ui& ui, const DatabaseState& database) {
  DrawDatabaseMenuArea(ui, database);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  DrawAreaBox(ui, kUpperHalf);
  HighlightArea(ui, kMenuArea);
}

}  // namespace

void DrawDatabaseMenuArea(Ui& ui, const DatabaseState& database) {
  gfx::Graphics& g = ui.g;
  DrawAreaBox(ui, kMenuArea);
  DrawScreenTitle(ui, kMenuArea, kDatabaseTitle, kSubsystemKeyLine);
  const Rect area = Area(ui, kMenuArea);
  // The number is placed from the area's own corner (x1 + 160, y1 + 16), which needs full-screen
  // coordinates.
  SetFullScreenViewport(ui);
  HideMouse(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kYellow);
  g.OutTextXY(area.x1 + 160, area.y1 + 16, IntTextPadded(database.current_population));
  ShowMouse(ui);
  DrawMenuBox(ui);
}

void MakeCurrentPopulation(const DatabaseScreen& screen, int slot) {
  // The same slot draws nothing, so a caller that changed other things on the screen must redraw
  // them itself.
  if (slot == screen.database.current_population) return;
  screen.database.current_population = slot;
  DrawDatabaseMenuArea(screen.ui, screen.database);
  // Redrawing area 3 wipes the marker, so it goes back on the item it was on.
  MarkMenuItem(screen.ui, screen.ui.menu().marker_item);
}

void RunDatabase(Ui& ui, DatabaseState& database, ExperimentState& experiment, GridState& grid,
                 HugeHeap& heap) {
  const DatabaseScreen screen{ui, database, experiment, grid, heap};
  ResetExperimentDesigns(experiment);
  database.nested = false;
  ui.menu().marker_item = kPopulationItem;
  BuildScreen(ui, [&] { DrawDatabaseAreas(ui, database); });
  MarkMenuItem(ui, kPopulationItem);
  ui.menu().current_item = 0;
  HighlightMenuItem(ui, kPopulationItem, DescribeDatabaseItem);
  CarryOutDatabaseChoice(screen, kPopulationItem);

  MenuLoopOptions menu;
  menu.describe = DescribeDatabaseItem;
  // Capturing by reference is enough: screen lives in this function until MenuLoop has returned.
  menu.choose = [&screen](int item) { CarryOutDatabaseChoice(screen, item); };
  menu.right_is_enter = true;  // Esc and the strips under the box: the defaults
  MenuLoop(ui, menu);
}

}  // namespace morv
