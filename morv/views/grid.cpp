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
  if (k == 6) return {250, 22, 0, 44};
  constexpr int kWidths[] = {22, 22, 61, 29, 61};
  return {160, 22 + kRowPitch * (k - 1), 0, kWidths[k - 1]};
}

// Workbench form: four rows of variable, type, size and missing case, the number of
// samples, and three columns of four buttons.
FieldPlace WorkbenchPlace(int k) {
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
  const int row = (k - 14) % 4;
  if (k <= 17) return {285, kRowY[row], 0, 44};
  if (k <= 21) return {365, kRowY[row], 0, 44};
  return {415, kRowY[row], 0, 13};
}

// The display's background: what erases a frame, a text or a marker.
void SetBackgroundColor() {
  SetDrawColor(AreaFillColor());
}

void DrawFieldText(int k, int color) {
  const Rect field = FieldRect(k);
  SetDrawColor(color);
  gfx::G().SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Bottom);
  gfx::G().OutTextXY(field.x2 - 1, field.y2, Grid().shown_text[k]);
}

void DrawFieldFrame(int k, bool erase) {
  const Rect field = FieldRect(k);
  if (erase) {
    SetBackgroundColor();
  } else {
    SetDrawColor(gfx::kLightRed);
  }
  gfx::G().Rectangle(field.x1, field.y1, field.x2, field.y2);
}

// The cursor routines all draw on the whole screen with plain lines and the 8 x 8 font.
void PrepareFieldDrawing() {
  SetFullScreenViewport();
  gfx::G().SetLineStyle(gfx::LineStyle::Solid, 0, gfx::kNormWidth);
  gfx::G().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
}

bool ValidField(int k) {
  return k >= 1 && k <= FieldCount(static_cast<int>(Grid().screen));
}

void DrawMarker(int field, bool erase) {
  if (!ValidField(field)) return;
  const Rect frame = FieldRect(field);
  if (erase) {
    SetBackgroundColor();
  } else {
    SetDrawColor(gfx::kWhite);
  }
  const int x = frame.x1 - 6;
  const int y = frame.y1 + 5;
  for (int radius = 3; radius >= 1; --radius) gfx::G().Circle(x, y, radius);
}

// Moves a marker kept in `current` to button base + n.
void MoveMarker(int& current, int n, int base) {
  HideMouse();
  PrepareFieldDrawing();
  if (current != 0) DrawMarker(base + current, true);
  DrawMarker(base + n, false);
  current = n;
  ShowMouse();
}

thread_local BoundSlot<GridState> g_grid("the grid state");

}  // namespace

GridState& Grid() {
  return g_grid.Get();
}

GridState* BindGrid(GridState* grid) {
  return g_grid.Bind(grid);
}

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
    default:
      return ExperimentPlace(k);
  }
}

Rect FieldRect(int k) {
  const Rect area = Area(kHelpArea);
  const FieldPlace place = FieldPlaceOf(static_cast<int>(Grid().screen), k);
  const int c = area.x1 + Display().screen_x_offset / 2 + place.x;
  const int bottom = area.y1 + 5 + place.y;
  return Rect{c - place.frame_width, bottom - 10, c + 6, bottom};
}

void DrawAllFields() {
  HideMouse();
  PrepareFieldDrawing();
  const int count = FieldCount(static_cast<int>(Grid().screen));
  for (int k = 1; k <= count; ++k) {
    Grid().shown_text[k] = Grid().field_text[k];
    DrawFieldText(k, 14);
  }
  Grid().current_field = 0;
  ShowMouse();
}

void MoveFieldCursor(int k) {
  if (k == Grid().current_field || !ValidField(k)) return;
  HideMouse();
  PrepareFieldDrawing();
  if (ValidField(Grid().current_field)) {
    DrawFieldFrame(Grid().current_field, true);
    DrawFieldText(Grid().current_field, gfx::kYellow);
  }
  DrawFieldFrame(k, false);
  DrawFieldText(k, gfx::kLightCyan);
  Grid().current_field = k;
  ShowMouse();
}

void RedrawCurrentField() {
  if (!ValidField(Grid().current_field)) return;
  HideMouse();
  PrepareFieldDrawing();
  DrawFieldText(Grid().current_field, AreaFillColor());
  Grid().shown_text[Grid().current_field] = Grid().field_text[Grid().current_field];
  DrawFieldText(Grid().current_field, gfx::kLightCyan);
  ShowMouse();
}

void DrawFieldTexts() {
  HideMouse();
  PrepareFieldDrawing();
  const int count = FieldCount(static_cast<int>(Grid().screen));
  for (int k = 1; k <= count; ++k) {
    Grid().shown_text[k] = Grid().field_text[k];
    DrawFieldText(k, gfx::kYellow);
  }
  ShowMouse();
}

void RedrawField(int k) {
  if (!ValidField(k)) return;
  if (k == Grid().current_field) {
    RedrawCurrentField();
    return;
  }
  HideMouse();
  PrepareFieldDrawing();
  DrawFieldText(k, AreaFillColor());
  Grid().shown_text[k] = Grid().field_text[k];
  DrawFieldText(k, gfx::kYellow);
  ShowMouse();
}

void MarkDisplay(int d) {
  const bool workbench = Grid().screen == Screen::Workbench;
  MoveMarker(Grid().current_display, d, workbench ? 17 : 13);
}

void MarkCondition(int c) {
  const bool workbench = Grid().screen == Screen::Workbench;
  MoveMarker(Grid().current_condition, c, workbench ? 25 : 21);
}

}  // namespace morv
