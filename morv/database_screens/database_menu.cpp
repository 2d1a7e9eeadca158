#include "morv/database_screens/database_menu.h"

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/database_screens/database_state.h"
#include "morv/database_screens/database_texts.h"
#include "morv/database_screens/lists.h"
#include "morv/sampling/sampling.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

gfx::Graphics& g() {
  return gfx::G();
}

enum DatabaseItem : int { kPopulationItem = 1, kVariablesItem, kExperimentsItem, kPrintItem };

void DescribeDatabaseItem(int item) {
  if (item < 1 || item > static_cast<int>(kDatabaseItemLines.size())) return;
  DrawItemDescription(kDatabaseItemLines[item - 1][0], kDatabaseItemLines[item - 1][1], false);
}

// Back from a list: area 3 (the population may have changed), the marker on the item
// used, area 4's standard help, the active frame on area 3 and the item highlighted.
void ReturnToMenuBox(int item) {
  DrawDatabaseMenuArea();
  MarkMenuItem(item);
  DrawAreaBox(kHelpArea);
  DrawStandardHelpLines();
  HighlightArea(kMenuArea);
  Menu().current_item = 0;  // so that the highlight is drawn again on the same item
  HighlightMenuItem(item, DescribeDatabaseItem);
}

void CarryOutDatabaseChoice(int item) {
  bool leave = false;
  switch (item) {
    case kPopulationItem:
      RunPopulationList(leave);
      break;
    case kVariablesItem:
      RunVariableList(leave);
      break;
    case kExperimentsItem:
      RunExperimentList();
      break;
    case kPrintItem:
      ConfirmAndPrintScreen(kConfirmPrinting);
      return;
    default:
      return;
  }
  if (Loop().quit_program || Loop().leave_subsystem) return;
  ReturnToMenuBox(item);
}

void DrawDatabaseAreas() {
  DrawDatabaseMenuArea();
  DrawAreaBox(kHelpArea);
  DrawStandardHelpLines();
  DrawAreaBox(kUpperHalf);
  HighlightArea(kMenuArea);
}

}  // namespace

void DrawDatabaseMenuArea() {
  DrawAreaBox(kMenuArea);
  DrawScreenTitle(kMenuArea, kDatabaseTitle, kSubsystemKeyLine);
  const Rect area = Area(kMenuArea);
  SetFullScreenViewport();
  HideMouse();
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(area.x1 + 160, area.y1 + 16, IntTextPadded(Database().current_population));
  ShowMouse();
  DrawMenuBox();
}

void MakeCurrentPopulation(int slot) {
  if (slot == Database().current_population) return;
  Database().current_population = slot;
  DrawDatabaseMenuArea();
  MarkMenuItem(Menu().marker_item);
}

void RunDatabase() {
  ResetExperimentDesigns(SharedExperiment());
  Database().nested = false;
  Menu().marker_item = kPopulationItem;
  BuildScreen(DrawDatabaseAreas);
  MarkMenuItem(kPopulationItem);
  Menu().current_item = 0;
  HighlightMenuItem(kPopulationItem, DescribeDatabaseItem);
  CarryOutDatabaseChoice(kPopulationItem);

  MenuLoopOptions menu;
  menu.describe = DescribeDatabaseItem;
  menu.choose = CarryOutDatabaseChoice;
  menu.right_is_enter = true;  // Esc and the strips under the box: the defaults
  MenuLoop(menu);
}

}  // namespace morv
