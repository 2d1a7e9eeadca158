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

void DrawPopulationRow(Ui& ui, const PopulationTable& list, int k, int colour) {
  const PopulationRecord& r = list[k - 1];
  if (r.cases == 0) return;
  SetFullScreenViewport(ui);
  const int x0 = ListX0(ui);
  const int y = ListRowBaseline(k);
  ListText(ui, x0 + 49, y, r.name, colour);
  ListText(ui, x0 + 349, y, IntTextPadded(r.cases), colour, true);
  ListText(ui, x0 + 414, y, IntTextPadded(r.variables), colour, true);
  ListText(ui, x0 + 485, y, IntTextPadded(r.univariate_experiments), colour, true);
  ListText(ui, x0 + 560, y, IntTextPadded(r.bivariate_experiments), colour, true);
}

}  // namespace

void DrawPopulationList(Ui& ui, PopulationTable& list) {
  BeginListArea(ui, kUpperHalf, "Population List", 5, true);
  const int x0 = ListX0(ui);
  ListText(ui, x0 + 40, 22, "                                                     Experiments",
           gfx::kLightRed);
  ListText(ui, x0 + 40, 33, "Population Name                  Cases     Var.    UniVar.   BiVar.",
           gfx::kLightRed);
  DrawListRowNumbers(ui);
  list = PopulationTable{};
  LoadPopulationList(ProgramDatabase(ui.program), list);
  for (int k = 1; k <= kSlots; ++k) DrawPopulationRow(ui, list, k, kRowPlainColour);
}

void RunPopulationList(const DatabaseScreen& screen, bool& leave) {
  leave = false;
  Ui& ui = screen.ui;
  DatabaseState& database = screen.database;
  const DbContext db = ProgramDatabase(ui.program);
  PopulationTable list{};
  RowCursor cursor(ui, kSlots, ListRowFrame,
                   [&ui, &list](int k, int colour) { DrawPopulationRow(ui, list, k, colour); });
  const auto redraw = [&](int row) {
    DrawPopulationList(ui, list);
    cursor.Show(row);
  };
  // After an addition or deletion that did not happen: another program may have changed
  // the list meanwhile, and the rows must show what the disk holds now.
  const auto refresh = [&](int row) {
    PopulationTable now{};
    LoadPopulationList(db, now);
    if (now != list) redraw(row);
  };
  OpenListScreen(ui, 1, kPopulationListHelp);
  redraw(database.current_population);
  // A list that is a pipe or a device was not read (it would hold the program): say so.
  if (IsDamagedFile(db, ListFileName(db))) {
    ShowMessage(ui, "The list file " + ListFileName(db) + " is damaged!");
  }

  for (;;) {
    const uint16_t key = NextListKey(ui, cursor, kPopulationListHelp);
    if (HandleCommonListKey(ui, key, cursor, leave)) {
      if (leave) return;
      continue;
    }
    const int row = cursor.row();
    const PopulationRecord record = list[row - 1];
    switch (key) {
      case kKeyEnter:
        if (record.cases != 0) {
          MakeCurrentPopulation(screen, row);
          cursor.Hide();
          return;
        }
        if (SlotForNewPopulation(ui, db, row) != 0 && AddPopulationDialog(ui, db, row) != 0) {
          MakeCurrentPopulation(screen, row);
          redraw(row);
        } else {
          refresh(row);
        }
        break;
      case kKeyF8:
        if (record.cases != 0) {
          const std::string name = InputText(ui, kPopulationNamePrompt, kPopulationNameLength);
          // The record as it is on disk now, with the new name.
          if (!name.empty() && SaveUnderLock(ui, db, [&] {
                return RenamePopulation(db, row, name) == RenameOutcome::kRenamed;
              })) {
            redraw(row);
          }
        }
        break;
      case kKeyF9: {
        if (database.nested) return;  // back to the variable list it came from
        if (record.name.empty()) break;
        MakeCurrentPopulation(screen, row);
        database.nested = true;
        bool variables_leave = false;
        RunVariableList(screen, variables_leave);
        database.nested = false;
        if (variables_leave) {
          leave = true;
          return;
        }
        OpenListScreen(ui, 1, kPopulationListHelp);
        redraw(database.current_population);
        break;
      }
      case kKeyIns:
        if (SlotForNewPopulation(ui, db, 0) != 0) {
          if (const int slot = AddPopulationDialog(ui, db, 0)) {
            MakeCurrentPopulation(screen, slot);
            redraw(slot);
            break;
          }
        }
        refresh(row);
        break;
      case kKeyDel:
        if (DeletePopulationDialog(ui, db, row, record.name)) {
          MakeCurrentPopulation(screen, row);  // the freed slot stays current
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
