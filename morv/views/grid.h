// The cells of the form grids in area 4 (setup menu, workbench form, experiment form):
// their positions, the cursor frame that marks the current field, and the round markers
// beside the display and condition buttons.
#pragma once

#include <array>
#include <string>

#include "morv/base/program_state.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_state.h"
#include "morv/ui/ui.h"

namespace morv {

// The most fields a form has (the workbench form: 29).
inline constexpr int kMaxFormFields = 29;

// Where field k's right-justified text ends (x) and stands (baseline y), relative to the
// form viewport (area 4 inset by 5), how many characters may be typed into it (0: none)
// and the width of its frame left of the text's right end.
struct FieldPlace {
  int x = 0;
  int y = 0;
  int max_length = 0;
  int frame_width = 0;
};

// The place of field k for a MenuKind (0, 2 or 3); a zero place for fields it lacks.
FieldPlace FieldPlaceOf(int menu_kind, int k);
// The number of fields of a MenuKind: 6, 29 and 25; 0 for the others.
int FieldCount(int menu_kind);

// The state of the form on screen. The program owns one (tests make their own) and hands
// it to the screens that show a form.
struct GridState {
  // The screen whose form the grid shows: the setup menu (Main), the workbench or the
  // experiment form.
  Screen screen = Screen::Main;
  // The edited texts of the fields and the texts as last drawn (index k = field k, up to
  // 11 characters each; index 0 unused).
  std::array<std::string, kMaxFormFields + 1> field_text;
  std::array<std::string, kMaxFormFields + 1> shown_text;
  // The field with the cursor frame, the display marked (1..8) and the condition marked
  // (1..4); 0 means none drawn yet.
  int current_field = 0;
  int current_display = 0;
  int current_condition = 1;
  // The divisor of the bar heights of histogram 2, shared by the four panels.
  int common_scale = 1;
};

// The frame of field k of the grid's form (screen pixels).
Rect FieldRect(Ui& ui, const GridState& grid, int k);
// Writes every field's edited text as its shown text in colour 14, without frames: a form
// drawn afresh (CurrentField becomes 0, no field has the cursor yet).
void DrawAllFields(Ui& ui, GridState& grid);
// Moves the cursor frame from CurrentField to field k (nothing when k is current): the
// old frame is erased and its text drawn in colour 14, the new frame drawn in colour 12
// and its text in colour 11.
void MoveFieldCursor(Ui& ui, GridState& grid, int k);
// Redraws the current field after an edit: erases the shown text, takes the edited text
// as the shown one and draws it in colour 11.
void RedrawCurrentField(Ui& ui, GridState& grid);
// Draws the text of every field in colour 14, taking the edited texts as the shown ones
// (a form drawn afresh: no field has the cursor frame yet).
void DrawFieldTexts(Ui& ui, GridState& grid);
// Redraws field k after its edited text changed: the shown text is erased and the edited
// one drawn, in colour 11 when k has the cursor, else 14.
void RedrawField(Ui& ui, GridState& grid, int k);
// Moves the display marker to button d (1..8) and the condition marker to button c (1..4).
void MarkDisplay(Ui& ui, GridState& grid, int d);
void MarkCondition(Ui& ui, GridState& grid, int c);

}  // namespace morv
