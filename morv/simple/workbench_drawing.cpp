/*
 * Draws the parts the workbench's screens have in common and tests mouse positions against their
 * clickable spots. The text routines follow one pattern: hide the mouse, choose a viewport, set
 * font, justification and colour, draw, then leave the full-screen viewport and show the mouse
 * again. Each sets its own text state and relies on none left by an earlier call. The variable
 * panels only repack a population record for the shared panel code, and ReturnToWorkbenchMenu
 * rebuilds area 4 before the menu highlight writes its description there.
 */
#include "morv/simple/workbench_drawing.h"

#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/simple/simple_texts.h"
#include "morv/sound/music.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"
#include "morv/ui/ui.h"
#include "morv/views/tables.h"

namespace morv {
namespace {

// Half the width is truncated: an area from 0 to 319 has its centre at 159.
int CentreX(const Rect& area) {
  return area.x1 + (area.x2 - area.x1) / 2;
}

}  // namespace

void DescribeWorkbenchItem(Ui& ui, int item) {
  // Leaves before the mouse is hidden, so a number outside the menu changes nothing on screen.
  if (item < 1 || item > kWorkbenchItems) return;
  const WorkbenchMenuItem& entry = kWorkbenchMenu[item - 1];
  HideMouse(ui);
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, kHelpArea);
  ui.g.SetFillStyle(gfx::kSolidFill, AreaFillColor(ui));
  // The bar spans 20 to 50 pixels below the top and so covers both text lines, at 30 and 40.
  // Without it a new description would be drawn over the previous one.
  ui.g.Bar(area.x1 + 15, area.y1 + 20, area.x2 - 5, area.y1 + 50);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(ui, gfx::kLightCyan);
  ui.g.OutTextXY(CentreX(area), area.y1 + 30, entry.description_1);
  ui.g.OutTextXY(CentreX(area), area.y1 + 40, entry.description_2);
  ShowMouse(ui);
}

// Leaves the inset viewport in force; the caller draws in coordinates relative to it and must set
// the full-screen viewport afterwards.
void InsetViewport(Ui& ui, int k) {
  const Rect area = Area(ui, k);
  ui.g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
}

void DrawDisplayTitle(Ui& ui, int k, std::string_view title, int dx) {
  HideMouse(ui);
  InsetViewport(ui, k);
  const Rect area = Area(ui, k);
  ui.g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  ui.g.SetUserCharSize(7, 10, 6, 10);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Top);
  SetDrawColor(ui, gfx::kYellow);
  // Read back after InsetViewport, so the centre is relative to the inset: a viewport 300 pixels
  // wide puts the title at 150 + dx.
  const gfx::ViewPort view = ui.g.GetViewSettings();
  ui.g.OutTextXY((view.x2 - view.x1) / 2 + dx, area.y1 - 5, title);
  // Undoes the title's scaling and font, so that text drawn later does not inherit them.
  ui.g.SetUserCharSize(1, 1, 1, 1);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

void DrawWorkbenchArea1(Ui& ui, const SmallPopulation& population) {
  DrawAreaBox(ui, kUpperLeft);
  DrawScreenTitle(ui, kUpperLeft, kWorkbenchTitle, kWorkbenchKeyLine);
  DrawPopulationTable(ui, population);
}

// Each column's `variable` must be 1..4, because it indexes the variable names as well as the
// records.
void DrawCaseTable(Ui& ui, int k, const CaseTable& table, const SmallPopulation& population) {
  HideMouse(ui);
  InsetViewport(ui, k);
  const int x = ui.display().screen_x_offset / 2;
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.OutTextXY(x + table.name_x, 45, kNameHeading);
  for (const CaseTable::Column& c : table.columns) {
    ui.g.OutTextXY(x + c.x, 45, kSmallVariableNames[c.variable - 1]);
  }
  for (int r = 1; r <= kSmallCases; ++r) {
    // Rows are 11 pixels apart, the first at 61 and the twelfth at 182, below the headings at 45.
    const int y = 50 + 11 * r;
    SetDrawColor(ui, gfx::kLightRed);
    ui.g.OutTextXY(x + table.number_x, y, IntTextPadded(r) + ".");
    SetDrawColor(ui, gfx::kWhite);
    ui.g.OutTextXY(x + table.label_x, y, kCaseLabels[r - 1]);
    SetDrawColor(ui, gfx::kYellow);
    for (const CaseTable::Column& c : table.columns) {
      ui.g.OutTextXY(x + c.x, y, CellTextOf(population.Record(c.variable).values[r - 1]));
    }
  }
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

void DrawPopulationTable(Ui& ui, const SmallPopulation& population) {
  DrawDisplayTitle(ui, kUpperLeft, kPopulationTitle);
  CaseTable table{.name_x = 29, .number_x = 1, .label_x = 24, .columns = {}};
  // The columns stand 21 pixels apart, at 90, 111, 132 and 153.
  for (int j = 1; j <= kSmallVariables; ++j) table.columns.push_back({j, 90 + 21 * (j - 1)});
  DrawCaseTable(ui, kUpperLeft, table, population);
}

// Wipes nothing first, so a caller that replaces a line must clear the area itself.
void DrawHelpAreaLine(Ui& ui, std::string_view text, int below_top) {
  HideMouse(ui);
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, kHelpArea);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(ui, gfx::kLightCyan);
  ui.g.OutTextXY(CentreX(area), area.y1 + below_top, text);
  ShowMouse(ui);
}

void DrawPlainHelpArea(Ui& ui) {
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
}

// This spot and InMainSpot stop one pixel either side of the centre, so the middle column belongs
// to neither and a click cannot match both.
bool InQuitSpot(Ui& ui, int x, int y) {
  const Rect a = Area(ui, kUpperLeft);
  return InRect(x, y, a.x1, a.y2 - 25, CentreX(a) - 1, a.y2 - 9);
}

bool InMainSpot(Ui& ui, int x, int y) {
  const Rect a = Area(ui, kUpperLeft);
  return InRect(x, y, CentreX(a) + 1, a.y2 - 24, a.x2, a.y2 - 8);
}

// Ends 14 pixels left of the centre, so the right half of that line does not react. The second
// spot starts two pixels below this one's bottom and extends to both sides of the centre.
bool InFirstHintLine(Ui& ui, int x, int y) {
  const Rect a = Area(ui, kHelpArea);
  return InRect(x, y, CentreX(a) - 164, a.y2 - 81, CentreX(a) - 14, a.y2 - 65);
}

bool InSecondHintLine(Ui& ui, int x, int y) {
  const Rect a = Area(ui, kHelpArea);
  return InRect(x, y, CentreX(a) - 164, a.y2 - 63, CentreX(a) + 163, a.y2 - 49);
}

PanelSources VariableSources(const SmallPopulation& population, int k) {
  PanelSources sources;
  sources.screen = Screen::Workbench;
  // Tested before Record, which indexes without a check. The working copies 5..8 are turned away
  // too, and the result then carries only the screen.
  if (k < 1 || k > kSmallVariables) return sources;
  const SmallVariable& v = population.Record(k);
  sources.small_item_active = v.active;
  sources.small_mean = v.mean;
  sources.small_values = v.values;
  return sources;
}

void DrawVariablePanel(Ui& ui, const GridState& grid, const SmallPopulation& population, int k,
                       int slot, int kind) {
  DrawConditionPanel(ui, grid, k, slot, kind, VariableSources(population, k));
}

// Unlike VariableSources, this does not test k, so it must be a valid record number. The figures
// are copied as stored and are current only after ComputeParameters.
void DrawVariableParameters(Ui& ui, const GridState& grid, const SmallPopulation& population, int k,
                            int slot) {
  const SmallVariable& v = population.Record(k);
  SmallParameters p;
  p.n = v.n;
  p.mean = v.mean;
  p.median = v.median;
  p.standard_deviation = v.st_dev;
  p.minimum = v.minimum;
  p.maximum = v.maximum;
  DrawParameterPanel(ui, grid, k, slot, v.active, p);
}

void RefuseKey(Ui& ui) {
  Beep(ui.host, ui.setup(), 200, 200);
}

void HighlightWorkbenchItem(Ui& ui, int item) {
  HighlightMenuItem(ui, item, DescribeWorkbenchItem);
}

// The plain box is drawn before the highlight moves, so the item's description lands on the fresh
// box. For item 5 the highlight moves from 1 to 5; for item 1 it moves from 0 to 1.
void ReturnToWorkbenchMenu(Ui& ui, int item) {
  ui.menu().current_item = 1;
  DrawPlainHelpArea(ui);
  HighlightArea(ui, kMenuArea);
  // From item 1 the highlight always moves, so item's description and note come back.
  if (item == 1) ui.menu().current_item = 0;
  HighlightWorkbenchItem(ui, item);
}

}  // namespace morv
