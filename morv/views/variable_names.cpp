/*
 * Draws the list of a population's variables in the upper left area: title, heading and row
 * numbers first, then the names. It works in a viewport inset by kInset and goes back to the full
 * screen before the mouse is shown again.
 */
#include "morv/views/variable_names.h"

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr int kInset = 5;

// Row k's numbers stand on screen line 11k + 42 at x = 19, its name in the list's
// viewport (the area inset by 5) on line 11k + 31.
int RowNumberBaseline(int k) {
  return kRowPitch * k + 42;
}
int NameBaseline(int k) {
  return kRowPitch * k + 31;
}

}  // namespace

void DrawVariableNames(Ui& ui, int population, const VariableTable& variables) {
  gfx::Graphics& g = ui.g;
  DrawAreaBox(ui, kUpperLeft);
  HideMouse(ui);
  const Rect area = Area(ui, kUpperLeft);
  g.SetViewPort(area.x1 + kInset, area.y1 + kInset, area.x2 - kInset, area.y2 - kInset, true);
  const int x0 = ui.display().screen_x_offset / 2;

  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  // Size 0 in the call above selects these factors: 7/10 of the font's width and 6/10 of its
  // height.
  g.SetUserCharSize(7, 10, 6, 10);
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Top);
  SetDrawColor(ui, gfx::kYellow);
  g.OutTextXY((area.x2 - area.x1 - 2 * kInset) / 2, -1, "Variables " + IntTextPadded(population));

  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kLightRed);
  g.OutTextXY(x0 + 40, 33, "Name");
  const int left = area.x1 + kInset, top = area.y1 + kInset;
  for (int k = 1; k <= kSlots; ++k)
    g.OutTextXY(19 - left, RowNumberBaseline(k) - top, IntTextPadded(k));

  g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 4);
  SetDrawColor(ui, gfx::kYellow);
  for (int k = 1; k <= kSlots; ++k) {
    // A slot without values keeps its number and a blank line, so later names stay beside their
    // own numbers.
    if (variables[k - 1].count == 0) continue;
    g.OutTextXY(x0 + 40, NameBaseline(k), variables[k - 1].name);
  }
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

}  // namespace morv
