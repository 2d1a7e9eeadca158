// The variable list of the current population with the variables' statistics, and the
// histograms screen behind F10.
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/database_screens/database_state.h"
#include "morv/database_screens/database_texts.h"
#include "morv/database_screens/dialogs.h"
#include "morv/database_screens/list_screen.h"
#include "morv/database_screens/lists.h"
#include "morv/db/database.h"
#include "morv/db/renaming.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"
#include "morv/views/condition_panel.h"
#include "morv/views/variable_names.h"

namespace morv {
namespace {

constexpr int kVariableNameLength = 22;
constexpr int kNumberWidth = 10;

// Relative to the inset viewport, unlike ListRowBaseline: row 1 gives 42 and row 17 gives 218.
int NameBaseline(int k) {
  return 11 * k + 31;
}

// A slot with a count of 0 is empty and draws nothing, in the list as well as under the cursor.
// The viewport is set here because the cursor also calls this to repaint a row, when another one
// may be active.
void DrawVariableRow(Ui& ui, const VariableTable& variables, int k, int colour) {
  const VariableRecord& v = variables[k - 1];
  if (v.count == 0) return;
  EnterListViewport(ui, kUpperHalf);
  const int y = NameBaseline(k);
  // The number columns hang on area 4's left edge and the offsets below are their right edges, so
  // the figures line up on the right whatever their length.
  const int a4 = HelpAreaLeftInList(ui);
  const auto number = [&ui](double x) {
    return FormatNumber(x, kNumberWidth, ui.setup().number_format);
  };
  ListSmallText(ui, ListX0(ui) + 40, y, v.name, colour, -1);
  ListSmallText(ui, a4 + 50, y, IntTextPadded(v.count), colour, 1);
  ListSmallText(ui, a4 + 124, y, number(v.mean), colour, 1);
  ListSmallText(ui, a4 + 205, y, number(v.standard_deviation), colour, 1);
  ListSmallText(ui, a4 + 270, y, number(v.skewness), colour, 1);
  ListSmallText(ui, a4 + 340, y, number(v.minimum), colour, 1);
  ListSmallText(ui, a4 + 415, y, number(v.maximum), colour, 1);
}

void DrawVariableNameRow(Ui& ui, const VariableTable& variables, int k, int colour) {
  const VariableRecord& v = variables[k - 1];
  if (v.count == 0) return;
  EnterListViewport(ui, kUpperLeft);
  ListSmallText(ui, ListX0(ui) + 40, NameBaseline(k), v.name, colour, -1);
}

}  // namespace

// BeginListArea must come first, as the headings rely on the viewport it leaves behind. The table
// belongs to the caller, whose cursor repaints rows from the same records.
void DrawVariableList(const DatabaseScreen& screen, VariableTable& variables) {
  Ui& ui = screen.ui;
  BeginListArea(ui, kUpperHalf, "Variable List", 6, true);
  ListText(ui, ListX0(ui) + 40, 33, "Name", gfx::kLightRed);
  ListText(ui, HelpAreaLeftInList(ui) + 5, 33,
           " Count     Mean   St.Dev.    Skew     Min.     Max.", gfx::kLightRed);
  DrawListRowNumbers(ui);
  // Emptied before loading, so no row of a previously shown population can remain in a slot that
  // the load does not fill.
  variables = VariableTable{};
  LoadVariables(ProgramDatabase(ui.program), screen.database.current_population, variables);
  for (int k = 1; k <= kSlots; ++k) DrawVariableRow(ui, variables, k, kRowPlainColour);
}

void DrawVariableNames(const DatabaseScreen& screen, VariableTable& variables) {
  const int population = screen.database.current_population;
  variables = VariableTable{};
  LoadVariables(ProgramDatabase(screen.ui.program), population, variables);
  // The list the experiment screen shows in area 1 too.
  DrawVariableNames(screen.ui, population, variables);
}

// Runs until a key ends the list. `leave` stays false when the caller should simply go on, and
// becomes true when the caller has to end too. The cursor's callback refers to the local table, so
// a reload is seen by the next repaint without rebuilding the cursor.
void RunVariableList(const DatabaseScreen& screen, bool& leave) {
  leave = false;
  Ui& ui = screen.ui;
  DatabaseState& database = screen.database;
  const DbContext db = ProgramDatabase(ui.program);
  VariableTable variables{};
  RowCursor cursor(ui, kSlots, ListRowFrame, [&ui, &variables](int k, int colour) {
    DrawVariableRow(ui, variables, k, colour);
  });
  // Used at the start and again after F9 or F10, because those screens draw over this one. The
  // reload also picks up a current population changed in the meantime; the cursor goes back to row
  // 1.
  const auto open = [&] {
    OpenListScreen(ui, 2, kVariableListHelp);
    DrawVariableList(screen, variables);
    cursor.Show(1);
  };
  open();

  for (;;) {
    const uint16_t key = NextListKey(ui, cursor, kVariableListHelp);
    if (HandleCommonListKey(ui, key, cursor, leave)) {
      if (leave) return;
      continue;
    }
    const int row = cursor.row();
    switch (key) {
      case kKeyF8:
        if (variables[row - 1].count != 0) {
          const std::string name = InputText(ui, kVariableNamePrompt, kVariableNameLength);
          const int population = database.current_population;
          // An empty input leaves the name as it is. The list is reloaded and redrawn only when
          // the rename was saved, and the cursor then stays on the renamed row.
          if (!name.empty() && SaveUnderLock(ui, db, [&] {
                return RenameVariable(db, population, row, name) == RenameOutcome::kRenamed;
              })) {
            DrawVariableList(screen, variables);
            cursor.Show(row);
          }
        }
        break;
      case kKeyF9: {
        // `nested` keeps the two lists from opening each other without end: the first F9 opens the
        // other list, and F9 there returns here. It is reset before the result is examined, so
        // both ways out leave it false.
        if (database.nested) return;  // back to the population list it came from
        database.nested = true;
        bool population_leave = false;
        RunPopulationList(screen, population_leave);
        database.nested = false;
        if (population_leave) {
          leave = true;
          return;
        }
        open();
        break;
      }
      case kKeyF10: {
        bool histograms_leave = false;
        RunVariableHistograms(screen, histograms_leave);
        // F10 in the histograms screen comes back with false and the list is shown again; Esc or
        // Left there gives true and ends this list as well.
        if (histograms_leave) {
          leave = true;
          return;
        }
        open();
        break;
      }
      // All four keys just close the list with `leave` still false, so a population list that
      // opened it is drawn again. Hiding the cursor removes its frame first.
      case kKeyEnter:
      case kKeyEsc:
      case kKeyLeft:
      case kKeyDel:
        cursor.Hide();
        return;
      default:
        break;
    }
  }
}

// Draws the names and empty panels, then lets Enter put the histogram of the cursor's variable
// into the next panel. Nothing is written to the database here.
void RunVariableHistograms(const DatabaseScreen& screen, bool& leave) {
  leave = false;
  Ui& ui = screen.ui;
  const DbContext db = ProgramDatabase(ui.program);
  VariableTable variables{};
  HistogramTable histograms{};
  // The upper half cleared, then the names on the left and the panels on the right.
  SetFullScreenViewport(ui);
  HideMouse(ui);
  // The area's corners are screen coordinates, which is why the full-screen viewport had to be set
  // before this bar is drawn.
  const Rect half = Area(ui, kUpperHalf);
  ui.g.SetFillStyle(gfx::kSolidFill, gfx::kBlack);
  ui.g.Bar(half.x1, half.y1, half.x2, half.y2);
  ShowMouse(ui);
  DrawVariableNames(screen, variables);
  BeginListArea(ui, kUpperRight, "Histograms", 6, true);
  DrawListHelp(ui, kHistogramsHelp);
  PanelSources sources;
  // The sources hold pointers to the local tables. The histograms loaded further down therefore
  // reach the later panel drawings without being assigned again.
  sources.variables = &variables;
  sources.histograms = &histograms;
  sources.screen = Screen::Experiments;
  for (int slot = 1; slot <= kConditionCount; ++slot) {
    DrawConditionPanel(ui, screen.grid, 0, slot, kPanelFrame, sources);
  }
  HighlightArea(ui, kUpperLeft);
  // The panel filled last, 0 while none has been.
  int panel = 0;
  LoadHistograms(db, screen.database.current_population, histograms);
  RowCursor cursor(ui, kSlots, NamesRowFrame, [&ui, &variables](int k, int colour) {
    DrawVariableNameRow(ui, variables, k, colour);
  });
  cursor.Show(1);

  for (;;) {
    const uint16_t key = NextListKey(ui, cursor, kHistogramsHelp, true);
    if (HandleCommonListKey(ui, key, cursor, leave)) {
      if (leave) return;
      continue;
    }
    const int row = cursor.row();
    switch (key) {
      case kKeyEnter:
        if (variables[row - 1].count != 0) {
          // Goes round the panels: 0 gives 1, 1 gives 2, and the last one gives 1 again, so the
          // oldest histogram is the one replaced.
          panel = panel % kConditionCount + 1;
          DrawConditionPanel(ui, screen.grid, row, panel, kPanelDbVariable, sources);
          // Rows count from 1 and the table from 0, so variables[row] is the slot after the
          // cursor: from row 3 it tests slot 4 and moves there, or to row 1 if that slot is empty.
          // The test against kSlots comes first so that the last row does not read past the table.
          cursor.MoveTo(row < kSlots && variables[row].count != 0 ? row + 1 : 1);
        }
        break;
      // `leave` is still false here, which makes the variable list open again.
      case kKeyF10:
        return;
      case kKeyEsc:
      case kKeyLeft:
        cursor.Hide();
        leave = true;
        return;
      default:
        break;
    }
  }
}

}  // namespace morv
