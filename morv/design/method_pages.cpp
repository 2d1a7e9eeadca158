/*
 * Writes the explanation of a selection method in the help area or over the upper half. Both
 * entries draw the area's box first, because it clears what was there, and then write their lines
 * at absolute positions in the full-screen viewport.
 */
#include "morv/design/method_pages.h"

#include <span>

#include "morv/base/program_state.h"
#include "morv/design/design_texts.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

// Lines in colour 14, default font, left and bottom justified, line i at
// (x, top + 11 i + y_offset).
void WriteLines(Ui& ui, std::span<const std::string_view> lines, int x, int top, int y_offset) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  SetFullScreenViewport(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, 14);
  for (size_t i = 0; i < lines.size(); ++i) {
    g.OutTextXY(x, top + 11 * (static_cast<int>(i) + 1) + y_offset, lines[i]);
  }
  ShowMouse(ui);
}

}  // namespace

void WriteDesignHelpLine(Ui& ui, int above_bottom, std::string_view text) {
  gfx::Graphics& g = ui.g;
  const Rect area = Area(ui, kHelpArea);
  HideMouse(ui);
  SetFullScreenViewport(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Center);
  SetDrawColor(ui, 11);
  // Unlike the explanation's lines, x leaves out screen_x_offset here.
  g.OutTextXY(area.x1 + 10, area.y2 - above_bottom, text);
  ShowMouse(ui);
}

void ShowMethodText(Ui& ui, int method) {
  DrawAreaBox(ui, kHelpArea);
  const Rect area = Area(ui, kHelpArea);
  WriteLines(ui, MethodText(method), area.x1 + ui.display().screen_x_offset + 10, area.y1, 5);
  WriteDesignHelpLine(ui, 20, kContinueSamplingLine);
  WriteDesignHelpLine(ui, 10, kReturnToMenuLine);
}

void ShowMethodPage(Ui& ui, int method) {
  DrawAreaBox(ui, kUpperHalf);
  const Rect area = Area(ui, kUpperHalf);
  WriteLines(ui, MethodPage(method), area.x1 + ui.display().screen_x_offset + 10, area.y1, 8);
}

}  // namespace morv
