// The population list: the 17 slots with their names and counts; select, name, add and
// delete a population, and F9 to the variable list.
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/database_screens/database_menu.h"
#include "morv/database_screens/database_state.h"
#include "morv/database_screens/database_texts.h"
#include "morv/database_screens/dialogs.h"
#include "morv/database_screens/list_screen.h"
#include "morv/database_screens/lists.h"
#include "morv/db/database.h"
#include "morv/db/import.h"
#include "morv/db/renaming.h"
#include "morv/ui/message_box.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr int kPopulationNameLength = 20;

void DrawPopulationRow(const PopulationTable& list, int k, int colour) {
  const PopulationRecord& r = list[k - 1];
  if (r.cases == 0) return;
  SetFullScreenViewport();
  const int x0 = ListX0();
  const int y = ListRowBaseline(k);
  ListText(x0 + 49, y, r.name, colour);
  ListText(x0 + 349, y, IntTextPadded(r.cases), colour, true);
  ListText(x0 + 414, y, IntTextPadded(r.variables), colour, true);
  ListText(x0 + 485, y, IntTextPadded(r.univariate_experiments), colour, true);
  ListText(x0 + 560, y, IntTextPadded(r.bivariate_experiments), colour, true);
}

}  // namespace

void DrawPopulationList(PopulationTable& list) {
  BeginListArea(kUpperHalf, "Population List", 5, true);
  const int x0 = ListX0();
  ListText(x0 + 40, 22, "                                                     Experiments",
           gfx::kLightRed);
  ListText(x0 + 40, 33, "Population Name                  Cases     Var.    UniVar.   BiVar.",
           gfx::kLightRed);
  DrawListRowNumbers();
  list = PopulationTable{};
  LoadPopulationList(ProgramDatabase(), list);
  for (int k = 1; k <= kSlots; ++k) DrawPopulationRow(list, k, kRowPlainColour);
}

void RunPopulationList(bool& leave) {
  leave = false;
  const DbContext db = ProgramDatabase();
  PopulationTable list{};
  RowCursor cursor(kSlots, ListRowFrame,
                   [&list](int k, int colour) { DrawPopulationRow(list, k, colour); });
  const auto redraw = [&](int row) {
    DrawPopulationList(list);
    cursor.Show(row);
  };
  // After an addition or deletion that did not happen: another program may have changed
  // the list meanwhile, and the rows must show what the disk holds now.
  const auto refresh = [&](int row) {
    PopulationTable now{};
    LoadPopulationList(db, now);
    if (now != list) redraw(row);
  };
  OpenListScreen(1, kPopulationListHelp);
  redraw(Database().current_population);
  // A list that is a pipe or a device was not read (it would hold the program): say so.
  if (IsDamagedFile(db, ListFileName(db))) {
    ShowMessage("The list file " + ListFileName(db) + " is damaged!");
  }

  for (;;) {
    const uint16_t key = NextListKey(cursor, kPopulationListHelp);
    if (HandleCommonListKey(key, cursor, leave)) {
      if (leave) return;
      continue;
    }
    const int row = cursor.row();
    const PopulationRecord record = list[row - 1];
    switch (key) {
      case kKeyEnter:
        if (record.cases != 0) {
          MakeCurrentPopulation(row);
          cursor.Hide();
          return;
        }
        if (SlotForNewPopulation(db, row) != 0 && AddPopulationDialog(db, row) != 0) {
          MakeCurrentPopulation(row);
          redraw(row);
        } else {
          refresh(row);
        }
        break;
      case kKeyF8:
        if (record.cases != 0) {
          const std::string name = InputText(kPopulationNamePrompt, kPopulationNameLength);
          // The record as it is on disk now, with the new name.
          if (!name.empty() && SaveUnderLock(db, [&] {
                return RenamePopulation(db, row, name) == RenameOutcome::kRenamed;
              })) {
            redraw(row);
          }
        }
        break;
      case kKeyF9: {
        if (Database().nested) return;  // back to the variable list it came from
        if (record.name.empty()) break;
        MakeCurrentPopulation(row);
        Database().nested = true;
        bool variables_leave = false;
        RunVariableList(variables_leave);
        Database().nested = false;
        if (variables_leave) {
          leave = true;
          return;
        }
        OpenListScreen(1, kPopulationListHelp);
        redraw(Database().current_population);
        break;
      }
      case kKeyIns:
        if (SlotForNewPopulation(db, 0) != 0) {
          if (const int slot = AddPopulationDialog(db, 0)) {
            MakeCurrentPopulation(slot);
            redraw(slot);
            break;
          }
        }
        refresh(row);
        break;
      case kKeyDel:
        if (DeletePopulationDialog(db, row, record.name)) {
          MakeCurrentPopulation(row);  // the freed slot stays current
          redraw(row);
        } else {
          refresh(row);
        }
        break;
      case kKeyEsc:
      case kKeyLeft:
        cursor.Hide();  // the list keeps no frame once the menu box has the focus
        return;
      default:
        break;
    }
  }
}

}  // namespace morv
