#include "morv/simple/editor_screens.h"

#include <optional>
#include <string>

#include "morv/base/key_codes.h"
#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/simple/simple_texts.h"
#include "morv/simple/workbench_drawing.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

// Shift-Tab: the keyboard gives no ASCII code and scan code 15.
constexpr uint16_t kKeyShiftTab = kExtendedKeyBase + 15;

// ---- Cells. Both editors draw a cell's text left- and bottom-justified at its point,
// inside the frame (x - 2, y - 10) .. (x + 17, y).
enum class Editor { kVariable, kData };

struct CellPoint {
  int x = 0;
  int y = 0;
};

CellPoint CellAt(Ui& ui, Editor editor, int row, int column) {
  const int x_offset = ui.display().screen_x_offset / 2;
  if (editor == Editor::kData) {
    const Rect a = Area(ui, kUpperLeft);
    return {a.x1 + 5 + 90 + 21 * (column - 1) + x_offset, a.y1 + 5 + 50 + 11 * row};
  }
  const Rect a = Area(ui, kUpperRight);
  return {a.x1 + 5 + 131 + x_offset, a.y1 + 5 + 50 + 11 * row};
}

bool InCell(CellPoint p, int x, int y) {
  return InRect(x, y, p.x - 2, p.y - 10, p.x + 17, p.y);
}

void PrepareCellDrawing(Ui& ui) {
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
}

void CellText(Ui& ui, CellPoint p, const std::string& text, int colour) {
  SetDrawColor(ui, colour);
  ui.g.OutTextXY(p.x, p.y, text);
}

void CellFrame(Ui& ui, CellPoint p, int colour) {
  SetDrawColor(ui, colour);
  ui.g.Rectangle(p.x - 2, p.y - 10, p.x + 17, p.y);
}

std::string& Edited(WorkbenchState& s, CellPosition c) {
  return s.edit_cells[c.row - 1][c.column - 1];
}
std::string& Shown(WorkbenchState& s, CellPosition c) {
  return s.shown_cells[c.row - 1][c.column - 1];
}

// The editor's current cell and its way of drawing.
struct CellCursor {
  Ui& ui;
  WorkbenchState& state;
  Editor editor;

  CellPosition Current() const { return {state.edit_row, state.edit_column}; }
  CellPoint PointOf(CellPosition c) const {
    return CellAt(ui, editor, c.row, editor == Editor::kData ? c.column : 1);
  }

  // The current cell in colour 11 inside its colour 12 frame.
  void Highlight() {
    HideMouse(ui);
    PrepareCellDrawing(ui);
    const CellPosition c = Current();
    CellFrame(ui, PointOf(c), gfx::kLightRed);
    CellText(ui, PointOf(c), Shown(state, c), gfx::kLightCyan);
    ShowMouse(ui);
  }
  // The current cell back in colour 14 without its frame.
  void Unhighlight() {
    HideMouse(ui);
    PrepareCellDrawing(ui);
    const CellPosition c = Current();
    CellFrame(ui, PointOf(c), AreaFillColor(ui));
    CellText(ui, PointOf(c), Shown(state, c), gfx::kYellow);
    ShowMouse(ui);
  }
  void MoveTo(CellPosition to) {
    if (editor == Editor::kVariable) to.column = 1;
    if (to == Current()) return;
    Unhighlight();
    state.edit_row = to.row;
    state.edit_column = to.column;
    Highlight();
  }
  // After an edit: the old text erased, the new one shown in colour 11.
  void Redraw() {
    HideMouse(ui);
    PrepareCellDrawing(ui);
    const CellPosition c = Current();
    CellText(ui, PointOf(c), Shown(state, c), AreaFillColor(ui));
    Shown(state, c) = Edited(state, c);
    CellText(ui, PointOf(c), Shown(state, c), gfx::kLightCyan);
    ShowMouse(ui);
  }
  // The keys both editors share on the current cell; false for any other key.
  bool Edit(uint16_t key) {
    std::string& text = Edited(state, Current());
    if (key >= '0' && key <= '9') {
      TypeCellDigit(text, static_cast<char>(key));
    } else if (key == kKeyBackspace || key == kKeyDel) {
      if (!DeleteCellDigit(text)) {
        RefuseKey(ui);
        return true;
      }
    } else if (key == '*') {
      text = std::string(kMissingCellText);
    } else {
      return false;
    }
    Redraw();
    return true;
  }
  // A refused check: the failing cell becomes current and the message is shown.
  void Refuse(const CellCheck& check) {
    MoveTo({check.row, check.column});
    ShowMessage(ui, check.message);
  }
  // The cell under a click, if any.
  std::optional<CellPosition> CellUnder(int x, int y) const {
    const int columns = editor == Editor::kData ? kSmallVariables : 1;
    for (int column = 1; column <= columns; ++column) {
      for (int row = 1; row <= kSmallCases; ++row) {
        if (InCell(PointOf({row, column}), x, y)) return CellPosition{row, column};
      }
    }
    return std::nullopt;
  }
};

// The next input of an editing loop: a key, or the key a click stands for (after
// `on_click` had its look at the click), or nothing yet.
template <class OnClick>
std::optional<uint16_t> NextInput(Ui& ui, OnClick on_click) {
  if (PollKey(ui)) return ui.keys().last_key;
  if (MousePresent(ui) && MouseClicked(ui)) {
    const int x = DriverToProgramX(ui, ClickX(ui));
    const int y = DriverToProgramY(ui, ClickY(ui));
    if (InQuitSpot(ui, x, y)) return kKeyAltX;
    if (InMainSpot(ui, x, y)) return kKeyAltM;
    return on_click(x, y);
  }
  IdleWait(ui);
  return std::nullopt;
}

// Alt-X and Alt-M of the editors: the question, and on YES the flags that end them.
bool HandleLeaveKeys(Ui& ui, uint16_t key) {
  if (key == kKeyAltX) {
    ConfirmQuit(ui);
    return true;
  }
  if (key == kKeyAltM) {
    ConfirmMainMenu(ui);
    return true;
  }
  return false;
}

// ---- The variable editor.

Rect ChooserItemRect(Ui& ui, int i) {
  const Rect a = Area(ui, kHelpArea);
  return Rect{a.x1 + 10, a.y1 + 11 * i - 1, a.x1 + 130, a.y1 + 11 * i + 9};
}

void DrawChooserItem(Ui& ui, int i, int frame_colour, int label_colour) {
  if (i < 1 || i > kSmallVariables) return;
  const Rect r = ChooserItemRect(ui, i);
  const Rect a = Area(ui, kHelpArea);
  SetDrawColor(ui, frame_colour);
  ui.g.Rectangle(r.x1, r.y1, r.x2, r.y2);
  SetDrawColor(ui, label_colour);
  ui.g.OutTextXY(a.x1 + 50, a.y1 + 11 * i + 9, kSmallVariableNames[i - 1]);
}

void HighlightChooserItem(Ui& ui, int i) {
  if (i == ui.menu().current_item) return;
  HideMouse(ui);
  PrepareCellDrawing(ui);
  DrawChooserItem(ui, ui.menu().current_item, AreaFillColor(ui), gfx::kYellow);
  DrawChooserItem(ui, i, gfx::kLightRed, gfx::kLightCyan);
  ui.menu().current_item = static_cast<uint8_t>(i);
  ShowMouse(ui);
}

void DrawChooser(Ui& ui) {
  DrawPlainHelpArea(ui);
  HighlightArea(ui, kHelpArea);
  HideMouse(ui);
  InsetViewport(ui, kHelpArea);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  for (int i = 1; i <= kSmallVariables; ++i) {
    SetDrawColor(ui, gfx::kLightRed);
    ui.g.OutTextXY(10, 4 + 11 * i, IntTextPadded(i) + ".");
    SetDrawColor(ui, gfx::kYellow);
    ui.g.OutTextXY(45, 4 + 11 * i, kSmallVariableNames[i - 1]);
  }
  const gfx::ViewPort view = ui.g.GetViewSettings();
  const int x = (view.x2 - view.x1) / 2 - 80;
  SetDrawColor(ui, gfx::kLightCyan);
  ui.g.OutTextXY(x, 30, kChooseVariableLine);
  ui.g.OutTextXY(x, 40, kChooserReturnLine);
  SetFullScreenViewport(ui);
  ShowMouse(ui);
  ui.menu().current_item = 0;  // no chooser item has a frame yet
}

// The chooser's answer: a variable 1..4, or 0 to go back to the menu box.
int RunChooser(Ui& ui, int highlighted) {
  HighlightChooserItem(ui, highlighted);
  int seen_x = DriverToProgramX(ui, MouseX(ui));
  int seen_y = DriverToProgramY(ui, MouseY(ui));
  for (;;) {
    if (ui.loop().close_requested) return 0;
    if (PollKey(ui)) {
      const uint16_t key = ui.keys().last_key;
      if (key >= '1' && key <= '4') return key - '0';
      switch (key) {
        case kKeyEnter:
          return ui.menu().current_item;
        case kKeyEsc:
        case kKeyLeft:
        case kKeyF3:
          return 0;
        case kKeyUp:
          HighlightChooserItem(
              ui, ui.menu().current_item <= 1 ? kSmallVariables : ui.menu().current_item - 1);
          break;
        case kKeyDown:
          HighlightChooserItem(
              ui, ui.menu().current_item >= kSmallVariables ? 1 : ui.menu().current_item + 1);
          break;
        case kKeyAltX:
          if (ConfirmQuit(ui)) return 0;
          break;
        case kKeyAltM:
          if (ConfirmMainMenu(ui)) return 0;
          break;
        default:
          break;
      }
      continue;
    }
    if (!MousePresent(ui)) {
      IdleWait(ui);
      continue;
    }
    const int x = DriverToProgramX(ui, MouseX(ui));
    const int y = DriverToProgramY(ui, MouseY(ui));
    if (x != seen_x || y != seen_y) {
      seen_x = x;
      seen_y = y;
      for (int i = 1; i <= kSmallVariables; ++i) {
        const Rect r = ChooserItemRect(ui, i);
        if (r.Contains(x, y)) HighlightChooserItem(ui, i);
      }
    }
    if (!MouseClicked(ui)) {
      IdleWait(ui);
      continue;
    }
    const int cx = DriverToProgramX(ui, ClickX(ui));
    const int cy = DriverToProgramY(ui, ClickY(ui));
    for (int i = 1; i <= kSmallVariables; ++i) {
      const Rect r = ChooserItemRect(ui, i);
      if (r.Contains(cx, cy)) return i;
    }
    if (InQuitSpot(ui, cx, cy)) {
      if (ConfirmQuit(ui)) return 0;
    } else if (InMainSpot(ui, cx, cy)) {
      if (ConfirmMainMenu(ui)) return 0;
    } else {
      const Rect menu = Area(ui, kMenuArea);
      if (menu.Contains(cx, cy)) return 0;
    }
  }
}

void DrawVariablePanels(Ui& ui, const GridState& grid, const WorkbenchState& s, int k) {
  DrawVariablePanel(ui, grid, s.population, k, 4, kPanelVariableHist);
  DrawVariableParameters(ui, grid, s.population, k, 2);
}

// Area 2 while variable k is edited: "EDIT", its histogram and parameters, and its
// twelve cases with their cells.
void ShowSingleVariable(Ui& ui, const GridState& grid, WorkbenchState& s, int k) {
  DrawAreaBox(ui, kUpperRight);
  DrawDisplayTitle(ui, kUpperRight, kEditTitle, -125);
  DrawVariablePanels(ui, grid, s, k);
  // The cells show the values as they stand (column 1 has just been filled from them).
  DrawCaseTable(ui, kUpperRight,
                {.name_x = 49, .number_x = 14, .label_x = 44, .columns = {{k, 131}}}, s.population);
  for (int r = 1; r <= kSmallCases; ++r) s.shown_cells[r - 1][0] = s.edit_cells[r - 1][0];
}

// The keys that move an editor's cursor: the variable editor only moves between cases.
std::optional<CellMove> MoveOfKey(Editor editor, uint16_t key) {
  switch (key) {
    case kKeyEnter:
      return editor == Editor::kData ? CellMove::kEnter : CellMove::kNextCase;
    case kKeyDown:
      return CellMove::kNextCase;
    case kKeyUp:
      return CellMove::kPreviousCase;
    case kKeyTab:
    case kKeyRight:
      if (editor == Editor::kData) return CellMove::kNextColumn;
      return std::nullopt;
    case kKeyShiftTab:
    case kKeyLeft:
      if (editor == Editor::kData) return CellMove::kPreviousColumn;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// An editor's loop until LeaveMenu: typing into the current cell, a click on a cell
// selecting it and on a key-hint line standing for its key (`hint_key`, 0 for none),
// the cursor's moves, Alt-X, Alt-M, Esc and F3; `on_key` gets every other key.
template <class HintKey, class OnKey>
void RunEditingLoop(CellCursor& cursor, HintKey hint_key, OnKey on_key) {
  auto on_click = [&](int x, int y) -> std::optional<uint16_t> {
    if (const uint16_t key = hint_key(x, y); key != 0) return key;
    if (const std::optional<CellPosition> cell = cursor.CellUnder(x, y)) cursor.MoveTo(*cell);
    return std::nullopt;
  };
  Ui& ui = cursor.ui;
  while (!ui.loop().leave_menu) {
    const std::optional<uint16_t> input = NextInput(ui, on_click);
    if (!input) continue;
    const uint16_t key = *input;
    if (cursor.Edit(key) || HandleLeaveKeys(ui, key)) continue;
    if (const std::optional<CellMove> move = MoveOfKey(cursor.editor, key)) {
      cursor.MoveTo(MoveCell(cursor.Current(), *move));
    } else if (key == kKeyEsc || key == kKeyF3) {
      ui.loop().leave_menu = true;
    } else {
      on_key(key);
    }
  }
}

// F5 and F6 of the variable editor, F6 of the data editor: the check, and on success what
// follows the store.
template <class AfterStore>
void StoreCells(CellCursor& cursor, const CellCheck& check, AfterStore after_store) {
  if (check.ok) {
    after_store();
  } else {
    cursor.Refuse(check);
  }
}

void EditVariable(Ui& ui, const GridState& grid, WorkbenchState& s, int k) {
  CellCursor cursor{ui, s, Editor::kVariable};
  auto hint_key = [&ui](int x, int y) -> uint16_t {
    if (InFirstHintLine(ui, x, y)) return kKeyF6;
    if (InSecondHintLine(ui, x, y)) return kKeyF5;
    return 0;
  };
  RunEditingLoop(cursor, hint_key, [&](uint16_t key) {
    switch (key) {
      case kKeyF5:
        StoreCells(cursor, RecalculateVariable(s), [&] { DrawVariablePanels(ui, grid, s, k); });
        break;
      case kKeyF6:
        StoreCells(cursor, SaveVariable(s), [&] {
          DrawVariablePanels(ui, grid, s, k);
          DrawWorkbenchArea1(ui, s.population);
          ShowMessage(ui, kChangesSaved);
        });
        break;
      default:
        RefuseKey(ui);
        break;
    }
  });
}

// ---- The data editor.

void DrawDataPanels(Ui& ui, const GridState& grid, const WorkbenchState& s) {
  for (int k = 1; k <= kSmallVariables; ++k) {
    DrawVariablePanel(ui, grid, s.population, k, k, kPanelVariableHist);
  }
}

void EditData(Ui& ui, const GridState& grid, WorkbenchState& s) {
  CellCursor cursor{ui, s, Editor::kData};
  auto hint_key = [&ui](int x, int y) -> uint16_t {
    return InFirstHintLine(ui, x, y) ? kKeyF6 : 0;
  };
  RunEditingLoop(cursor, hint_key, [&](uint16_t key) {
    switch (key) {
      case kKeyF6:
        StoreCells(cursor, UpdateData(s), [&] {
          DrawDataPanels(ui, grid, s);
          ShowMessage(ui, kChangesSaved);
        });
        break;
      default:
        break;  // the data editor ignores other keys
    }
  });
}

// Unsaved typing disappears: every cell whose text differs from the stored value is
// drawn again from it, and the current cell loses its frame.
void ShowStoredData(Ui& ui, WorkbenchState& s) {
  FillDataCells(s);
  CellCursor cursor{ui, s, Editor::kData};
  HideMouse(ui);
  PrepareCellDrawing(ui);
  for (int row = 1; row <= kSmallCases; ++row) {
    for (int column = 1; column <= kSmallVariables; ++column) {
      const CellPosition c{row, column};
      if (Shown(s, c) == Edited(s, c)) continue;
      CellText(ui, cursor.PointOf(c), Shown(s, c), AreaFillColor(ui));
      Shown(s, c) = Edited(s, c);
      CellText(ui, cursor.PointOf(c), Shown(s, c), gfx::kYellow);
    }
  }
  ShowMouse(ui);
  cursor.Unhighlight();
}

void ShowEditorHints(Ui& ui, std::string_view line_1, std::string_view line_2) {
  DrawPlainHelpArea(ui);
  DrawHelpAreaLine(ui, line_1, 30);
  DrawHelpAreaLine(ui, line_2, 45);
}

}  // namespace

void RunVariableEditor(Ui& ui, const GridState& grid, WorkbenchState& s) {
  DrawMenuItem(ui);
  for (;;) {
    FillColumn(s.edit_cells, 1, s.population.Record(s.edit_var));
    DrawChooser(ui);
    const int k = RunChooser(ui, s.edit_var);
    ui.loop().leave_menu = false;
    if (k == 0) break;
    s.edit_var = k;
    BeginVariableEdit(s, k);
    ShowSingleVariable(ui, grid, s, k);
    MarkMenuItem(ui, 5);
    HighlightArea(ui, kUpperRight);
    ShowEditorHints(ui, kVariableEditorLine1, kVariableEditorLine2);
    s.edit_row = 1;
    s.edit_column = 1;
    CellCursor{ui, s, Editor::kVariable}.Highlight();

    EditVariable(ui, grid, s, k);
    // F5 results without F6 are dropped with the rest of the typing.
    EndVariableEdit(s);
    ShowSingleVariable(ui, grid, s, k);
    ui.loop().leave_menu = false;
    if (ui.loop().leave_subsystem) break;
  }
  if (!ui.loop().leave_subsystem) ReturnToWorkbenchMenu(ui, 5);
}

void RunDataEditor(Ui& ui, const GridState& grid, WorkbenchState& s) {
  DrawMenuItem(ui);
  if (ui.menu().marker_item != 6) {
    DrawAreaBox(ui, kUpperRight);
    DrawDisplayTitle(ui, kUpperRight, kEditTitle);
    DrawDataPanels(ui, grid, s);
  }
  MarkMenuItem(ui, 6);
  HighlightArea(ui, kUpperLeft);
  ShowEditorHints(ui, kDataEditorLine1, kDataEditorLine2);
  FillDataCells(s);
  s.shown_cells = s.edit_cells;
  s.edit_row = 1;
  CellCursor{ui, s, Editor::kData}.Highlight();

  ui.loop().leave_menu = false;
  EditData(ui, grid, s);
  ShowStoredData(ui, s);
  ui.loop().leave_menu = false;
  if (!ui.loop().leave_subsystem) ReturnToWorkbenchMenu(ui, 6);
}

}  // namespace morv
