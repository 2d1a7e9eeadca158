/*
 * Places and draws the numbered fields of three forms and moves the cursor frame and the round
 * markers among them. A field number becomes a place through FieldPlaceOf, and FieldRect turns
 * that into screen pixels for texts, frames and markers alike. Erasing means drawing the same
 * shape again in the area's fill colour, so shown_text must match what is on screen. The caller
 * sets grid.screen first, because it decides how a field number is read.
 */
#include "morv/views/grid.h"

#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

constexpr int kRowY[] = {22, 33, 44, 55};

// Setup menu: five settings in a column and "Update" beside the first.
FieldPlace SetupPlace(int k) {
  // Field 6 must be caught here, since kWidths has entries for fields 1 to 5 only. The others step
  // down by kRowPitch: field 3 stands at 22 + 11 * 2 = 44.
  if (k == 6) return {250, 22, 0, 44};
  constexpr int kWidths[] = {22, 22, 61, 29, 61};
  return {160, 22 + kRowPitch * (k - 1), 0, kWidths[k - 1]};
}

// Workbench form: four rows of variable, type, size and missing case, the number of
// samples, and three columns of four buttons.
FieldPlace WorkbenchPlace(int k) {
  // These fields count along each row: k = 7 gives row 6 / 4 = 1 and column 6 % 4 = 2, the size at
  // (155, 33).
  if (k <= 16) {
    const int row = (k - 1) / 4;
    switch ((k - 1) % 4) {
      case 0:
        return {60, kRowY[row], 1, 5};
      case 1:
        return {110, kRowY[row], 0, 29};
      case 2:
        return {155, kRowY[row], 2, 14};
      default:
        return {200, kRowY[row], 2, 14};
    }
  }
  if (k == 17) return {200, 66, 4, 29};
  // The buttons count down each column instead: k = 23 gives row 5 % 4 = 1 in the second column,
  // (365, 33). Field 17 has to return before this, as its remainder of -1 would index outside
  // kRowY.
  const int row = (k - 18) % 4;
  if (k <= 21) return {285, kRowY[row], 0, 44};
  if (k <= 25) return {365, kRowY[row], 0, 44};
  return {415, kRowY[row], 0, 13};
}

// Experiment form: four rows of variable, type and size, the number of samples, and
// three columns of four buttons.
FieldPlace ExperimentPlace(int k) {
  if (k <= 12) {
    const int row = (k - 1) / 3;
    switch ((k - 1) % 3) {
      case 0:
        return {60, kRowY[row], 2, 14};
      case 1:
        return {125, kRowY[row], 0, 29};
      default:
        return {185, kRowY[row], 5, 39};
    }
  }
  if (k == 13) return {200, 66, 4, 29};
  // Field 13 has returned by now, which keeps the remainder at 0 or more; k = 19 gives 5 % 4 = 1,
  // the second button of the middle column.
  const int row = (k - 14) % 4;
  if (k <= 17) return {285, kRowY[row], 0, 44};
  if (k <= 21) return {365, kRowY[row], 0, 44};
  return {415, kRowY[row], 0, 13};
}

// The display's background: what erases a frame, a text or a marker.
void SetBackgroundColor(Ui& ui) {
  SetDrawColor(ui, AreaFillColor(ui));
}

// Draws shown_text, not field_text, so a call with the fill colour removes the text that was put
// there before.
void DrawFieldText(Ui& ui, const GridState& grid, int k, int color) {
  const Rect field = FieldRect(ui, grid, k);
  SetDrawColor(ui, color);
  ui.g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Bottom);
  ui.g.OutTextXY(field.x2 - 1, field.y2, grid.shown_text[k]);
}

void DrawFieldFrame(Ui& ui, const GridState& grid, int k, bool erase) {
  const Rect field = FieldRect(ui, grid, k);
  if (erase) {
    SetBackgroundColor(ui);
  } else {
    SetDrawColor(ui, gfx::kLightRed);
  }
  ui.g.Rectangle(field.x1, field.y1, field.x2, field.y2);
}

// The cursor routines all draw on the whole screen with plain lines and the 8 x 8 font.
void PrepareFieldDrawing(Ui& ui) {
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0, gfx::kNormWidth);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
}

bool ValidField(const GridState& grid, int k) {
  return k >= 1 && k <= FieldCount(static_cast<int>(grid.screen));
}

void DrawMarker(Ui& ui, const GridState& grid, int field, bool erase) {
  if (!ValidField(grid, field)) return;
  const Rect frame = FieldRect(ui, grid, field);
  if (erase) {
    SetBackgroundColor(ui);
  } else {
    SetDrawColor(ui, gfx::kWhite);
  }
  // The centre lies 6 pixels left of the frame and halfway down its height of 10; the circles of
  // radius 3, 2 and 1 together make a disc.
  const int x = frame.x1 - 6;
  const int y = frame.y1 + 5;
  for (int radius = 3; radius >= 1; --radius) ui.g.Circle(x, y, radius);
}

// Moves a marker kept in `current` (a member of the grid) to button base + n.
void MoveMarker(Ui& ui, GridState& grid, int& current, int n, int base) {
  HideMouse(ui);
  PrepareFieldDrawing(ui);
  // A current of 0 means that no marker has been drawn, so there is none to erase.
  if (current != 0) DrawMarker(ui, grid, base + current, true);
  DrawMarker(ui, grid, base + n, false);
  current = n;
  ShowMouse(ui);
}

// Field k's shown text erased, the edited one taken as shown and drawn in `color`.
void ReplaceShownText(Ui& ui, GridState& grid, int k, int color) {
  HideMouse(ui);
  PrepareFieldDrawing(ui);
  // The old text has to be erased before the copy below overwrites the record of what was drawn.
  DrawFieldText(ui, grid, k, AreaFillColor(ui));
  grid.shown_text[k] = grid.field_text[k];
  DrawFieldText(ui, grid, k, color);
  ShowMouse(ui);
}

}  // namespace

int FieldCount(int menu_kind) {
  switch (menu_kind) {
    case 0:
      return 6;
    case 2:
      return 29;
    case 3:
      return 25;
    default:
      return 0;
  }
}

FieldPlace FieldPlaceOf(int menu_kind, int k) {
  if (k < 1 || k > FieldCount(menu_kind)) return {};
  switch (menu_kind) {
    case 0:
      return SetupPlace(k);
    case 2:
      return WorkbenchPlace(k);
    // Only kind 3 gets here: kinds without a form have a count of 0 and returned at the check
    // above.
    default:
      return ExperimentPlace(k);
  }
}

Rect FieldRect(Ui& ui, const GridState& grid, int k) {
  const Rect area = Area(ui, kHelpArea);
  const FieldPlace place = FieldPlaceOf(static_cast<int>(grid.screen), k);
  // The form's inset of 5 is added to y but not to c; the text still gets it, because
  // DrawFieldText ends at x2 - 1 = c + 5.
  const int c = area.x1 + ui.display().screen_x_offset / 2 + place.x;
  const int bottom = area.y1 + 5 + place.y;
  return Rect{c - place.frame_width, bottom - 10, c + 6, bottom};
}

void DrawAllFields(Ui& ui, GridState& grid) {
  HideMouse(ui);
  PrepareFieldDrawing(ui);
  const int count = FieldCount(static_cast<int>(grid.screen));
  for (int k = 1; k <= count; ++k) {
    grid.shown_text[k] = grid.field_text[k];
    DrawFieldText(ui, grid, k, 14);
  }
  grid.current_field = 0;
  ShowMouse(ui);
}

void MoveFieldCursor(Ui& ui, GridState& grid, int k) {
  if (k == grid.current_field || !ValidField(grid, k)) return;
  HideMouse(ui);
  PrepareFieldDrawing(ui);
  // On a freshly drawn form current_field is 0, which is no valid field, so no old frame is
  // erased. Each text is drawn after its frame because it stands on the frame's bottom line.
  if (ValidField(grid, grid.current_field)) {
    DrawFieldFrame(ui, grid, grid.current_field, true);
    DrawFieldText(ui, grid, grid.current_field, gfx::kYellow);
  }
  DrawFieldFrame(ui, grid, k, false);
  DrawFieldText(ui, grid, k, gfx::kLightCyan);
  grid.current_field = k;
  ShowMouse(ui);
}

void RedrawCurrentField(Ui& ui, GridState& grid) {
  if (!ValidField(grid, grid.current_field)) return;
  ReplaceShownText(ui, grid, grid.current_field, gfx::kLightCyan);
}

// Unlike DrawAllFields this leaves current_field as it is. Neither erases the old texts, so a
// changed text would be drawn over the one before it.
void DrawFieldTexts(Ui& ui, GridState& grid) {
  HideMouse(ui);
  PrepareFieldDrawing(ui);
  const int count = FieldCount(static_cast<int>(grid.screen));
  for (int k = 1; k <= count; ++k) {
    grid.shown_text[k] = grid.field_text[k];
    DrawFieldText(ui, grid, k, gfx::kYellow);
  }
  ShowMouse(ui);
}

void RedrawField(Ui& ui, GridState& grid, int k) {
  if (!ValidField(grid, k)) return;
  ReplaceShownText(ui, grid, k, k == grid.current_field ? gfx::kLightCyan : gfx::kYellow);
}

void MarkDisplay(Ui& ui, GridState& grid, int d) {
  const bool workbench = grid.screen == Screen::Workbench;
  // The display buttons follow the number of samples, field 17 or 13: display 3 is field 20 on the
  // workbench and field 16 on the experiment form.
  MoveMarker(ui, grid, grid.current_display, d, workbench ? 17 : 13);
}

void MarkCondition(Ui& ui, GridState& grid, int c) {
  const bool workbench = grid.screen == Screen::Workbench;
  // The condition buttons are the last four fields: condition 1 is field 26 on the workbench and
  // 22 on the experiment form.
  MoveMarker(ui, grid, grid.current_condition, c, workbench ? 25 : 21);
}

}  // namespace morv
