#include "morv/app/toolkit_demo.h"

#include <string>

#include "morv/base/numbers.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

void DrawDemonstrationScreen(Ui& ui) {
  DrawAreaBox(ui, 1);
  DrawScreenTitle(ui, 1, "TOOLKIT", kMainKeyLine);
  DrawAreaBox(ui, 2);
  DrawAreaBox(ui, 3);
  DrawMenuBox(ui);
  DrawAreaBox(ui, 4);
  DrawStandardHelpLines(ui);
}

// The description of an item: its number, in area 4 above the help lines.
void DescribeDemonstrationItem(Ui& ui, int item) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, 4);
  g.SetFillStyle(gfx::kSolidFill, AreaFillColor(ui));
  // Wipes the previous item's text first; the new line, centred at y1 + 30, falls inside this y1 +
  // 20 to y1 + 50 band.
  g.Bar(area.x1 + 15, area.y1 + 20, area.x2 - 5, area.y1 + 50);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(ui, gfx::kLightCyan);
  g.OutTextXY((area.x1 + area.x2) / 2, area.y1 + 30,
              "Item " + IntText(item) + " of the main menu box.");
  ShowMouse(ui);
}

}  // namespace

void RunToolkitDemonstration(Ui& ui) {
  ui.menu().menu_kind = 0;
  ui.menu().current_item = 2;
  ui.menu().marker_item = 1;
  // The leave callback reads this flag, so a value left true would ask the loop to end from the
  // start.
  ui.loop().quit_program = false;
  BuildScreen(ui, [&ui] { DrawDemonstrationScreen(ui); });
  HighlightArea(ui, 3);
  MarkMenuItem(ui, 1);
  HighlightMenuItem(ui, 1, DescribeDemonstrationItem);

  MenuLoopOptions menu;
  menu.describe = DescribeDemonstrationItem;
  menu.choose = [&ui](int item) {
    MarkMenuItem(ui, item);
    ShowMessage(ui, "Item " + IntText(item) + " chosen.");
  };
  menu.leave = [&ui] { return ui.loop().quit_program; };
  menu.escape = EscapeAction::kQuit;
  menu.footer = FooterStrips::kQuitOnly;
  menu.alt_m = false;
  MenuLoop(ui, menu);
}

}  // namespace morv
