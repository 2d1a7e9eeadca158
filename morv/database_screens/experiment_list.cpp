// The experiment list of the current population: its 17 slots with the designs of their
// four conditions; open a slot in the experiment screen, name or delete a saved one.
#include <string>

#include "morv/base/numbers.h"
#include "morv/database_screens/database_state.h"
#include "morv/database_screens/database_texts.h"
#include "morv/database_screens/dialogs.h"
#include "morv/database_screens/list_screen.h"
#include "morv/database_screens/lists.h"
#include "morv/db/database.h"
#include "morv/experiment_screen/experiment_screen.h"
#include "morv/ui/message_box.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr int kExperimentNameLength = 20;

// Draws row k (from 1) out of table entry k - 1. A slot without a name draws nothing, so this
// cannot wipe an old row; that takes a redraw of the whole list.
void DrawExperimentRow(Ui& ui, const ExperimentTable& experiments, int k, int colour) {
  const ExperimentRecord& e = experiments[k - 1];
  if (e.name.empty()) return;
  EnterListViewport(ui, kUpperHalf);
  // Rows are 11 pixels apart: row 1 lies at y = 42 and row 17 at 218.
  const int y = 11 * k + 31;
  const int a2 = RightAreaLeftInList(ui);
  ListSmallText(ui, ListX0(ui) + 40, y, e.name, colour, -1);
  ListSmallText(ui, a2 + 20, y, IntTextPadded(e.samples), colour, 1);
  // Each condition's columns sit 100 pixels right of the one before, so the third one's variable
  // is at a2 + 255 and its sample size at a2 + 324.
  for (int i = 0; i < kConditionCount; ++i) {
    const DesignRecord& d = e.designs[i];
    ListSmallText(ui, a2 + 55 + 100 * i, y, IntTextPadded(d.variable), colour, 1);
    ListSmallText(ui, a2 + 80 + 100 * i, y, SamplingTypeName(d.sampling_type), colour, 0);
    ListSmallText(ui, a2 + 124 + 100 * i, y, IntTextPadded(d.sample_size), colour, 1);
  }
}

// Stands in for an empty entry, since a slot with an empty name would be listed as free.
std::string DefaultExperimentName(int slot) {
  return "Experiment " + IntText(slot);
}

}  // namespace

// Reads the table afresh into the caller's variable and returns the lowest slot without a name, or
// 0 when all are named.
int DrawExperimentList(const DatabaseScreen& screen, ExperimentTable& experiments) {
  Ui& ui = screen.ui;
  BeginListArea(ui, kUpperHalf, "Experiment List", 6, false);
  ListText(ui, ListX0(ui) + 40, 33, "Name", gfx::kLightRed);
  DrawListRowNumbers(ui);
  const int a2 = RightAreaLeftInList(ui);
  ListText(ui, a2 + 30, 31, "Samples", gfx::kLightRed, true);
  for (int i = 0; i < kConditionCount; ++i) {
    ListText(ui, a2 + 120 + 100 * i, 20, "Cond " + IntText(i + 1) + "  ", gfx::kLightRed, true);
    ListText(ui, a2 + 120 + 100 * i, 31, "V   T   n", gfx::kLightRed, true);
  }
  // Cleared first, so that no row of an earlier load can linger, whatever the load fills in.
  experiments = ExperimentTable{};
  LoadExperiments(ProgramDatabase(ui.program), screen.database.current_population, experiments);
  int first_free = 0;
  for (int k = 1; k <= kSlots; ++k) {
    DrawExperimentRow(ui, experiments, k, kRowPlainColour);
    if (first_free == 0 && experiments[k - 1].name.empty()) first_free = k;
  }
  return first_free;
}

void RunExperimentList(const DatabaseScreen& screen) {
  Ui& ui = screen.ui;
  const DbContext db = ProgramDatabase(ui.program);
  const int population = screen.database.current_population;
  ExperimentTable experiments{};
  // The callback holds the table by reference, so after a reload the cursor repaints its row from
  // the new records.
  RowCursor cursor(ui, kSlots, ListRowFrame, [&ui, &experiments](int k, int colour) {
    DrawExperimentRow(ui, experiments, k, colour);
  });
  const auto redraw = [&](int row) {
    DrawExperimentList(screen, experiments);
    cursor.Show(row);
  };
  OpenListScreen(ui, 3, kExperimentListHelp);
  const int first_free = DrawExperimentList(screen, experiments);
  // With slots 1 to 4 named the cursor starts on row 5, ready for a new experiment; with a full
  // list it starts on row 1.
  cursor.Show(first_free == 0 ? 1 : first_free);

  for (;;) {
    const uint16_t key = NextListKey(ui, cursor, kExperimentListHelp);
    bool leave = false;
    if (HandleCommonListKey(ui, key, cursor, leave)) {
      if (leave) return;
      continue;
    }
    const int row = cursor.row();
    // A copy of the record as last listed; the checks below use it, not what the disk may hold by
    // now.
    const ExperimentRecord record = experiments[row - 1];
    switch (key) {
      case kKeyEnter:
        RunExperimentScreen(ui, screen.experiment, screen.grid, screen.heap, db, population, row);
        // The experiment screen has replaced the list, so the list ends too and control goes back
        // to the menu.
        return;
      case kKeyF8:
        if (record.samples != 0) {
          std::string name = InputText(ui, kExperimentNamePrompt, kExperimentNameLength);
          if (name.empty()) name = DefaultExperimentName(row);
          // The records are read again under the lock and just the name is replaced, so that
          // changes saved elsewhere since the list was drawn are not overwritten. If the slot has
          // lost its samples meanwhile, nothing is saved and the list stays as it was.
          if (SaveUnderLock(ui, db, [&] {
                ExperimentTable now{};
                LoadExperiments(db, population, now);
                now[row - 1].name = name;
                return now[row - 1].samples != 0 &&
                       SaveExperimentRecord(db, population, row, now[row - 1]);
              })) {
            redraw(row);
          }
        }
        break;
      case kKeyDel:
        if (DeleteExperimentDialog(ui, db, population, row, record.samples)) {
          redraw(row);
        } else {
          // Another program may have changed the slots meanwhile: show them as they are.
          ExperimentTable now{};
          LoadExperiments(db, population, now);
          // After a cancelled question the table is normally unchanged, and the comparison then
          // spares a needless redraw.
          if (now != experiments) redraw(row);
        }
        break;
      case kKeyEsc:
      case kKeyLeft:
        cursor.Hide();
        return;
      default:
        break;
    }
  }
}

}  // namespace morv
