/*
 * Fills area 2 with one of four pictures of a population that is only read; nothing is kept from
 * one call to the next. The two tables are written here text by text, between BeginTable and
 * EndTable, at places reckoned from PlaceOfTables and RowY. The histograms and icharts draw only
 * the box and title here and leave each variable to DrawVariablePanel. An inactive variable keeps
 * its row in the tables, in the darker red and with marks in place of numbers.
 */
#include "morv/simple/population_screens.h"

#include <array>
#include <string>

#include "morv/base/numbers.h"
#include "morv/gfx/graphics.h"
#include "morv/simple/population_displays.h"
#include "morv/simple/simple_texts.h"
#include "morv/simple/workbench_drawing.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

// Positions of the tables, relative to area 2's inset viewport: h = half the area's
// width, T = the area's top.
struct TablePlace {
  int h = 0;
  int t = 0;
};
// The half width is a whole number, so an odd width loses a pixel: 401 gives h = 200. Columns are
// offsets from h and may be negative.
TablePlace PlaceOfTables(Ui& ui) {
  const Rect area = Area(ui, kUpperRight);
  return {(area.x2 - area.x1) / 2, area.y1};
}

// Sets font, size and justification on each call, so no text depends on the one before it. The
// colour is not set: the caller's last SetDrawColor holds.
void Text(Ui& ui, int font, gfx::HJustify justify, int x, int y, const std::string& text) {
  ui.g.SetTextStyle(font, gfx::TextDirection::Horizontal, font == gfx::kSmallFont ? 4 : 1);
  ui.g.SetTextJustify(justify, gfx::VJustify::Bottom);
  ui.g.OutTextXY(x, y, text);
}

std::string VariableLabel(int i) {
  return std::string(kSmallVariableNames[i - 1]);
}

// The row line of variable i in both tables.
int RowY(const TablePlace& p, int i) {
  // V1 stands at t + 60 and V4 at t + 120, which leaves the lines around t + 40 to the headings.
  return p.t + 40 + 20 * i;
}

// Leaves the mouse hidden and the inset viewport set, so each way out of a table has to pass
// through EndTable.
void BeginTable(Ui& ui, std::string_view title) {
  DrawAreaBox(ui, kUpperRight);
  DrawDisplayTitle(ui, kUpperRight, title);
  HideMouse(ui);
  InsetViewport(ui, kUpperRight);
}

void EndTable(Ui& ui) {
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

void DrawPanels(Ui& ui, const GridState& grid, const SmallPopulation& population, int kind) {
  for (int k = 1; k <= kSmallVariables; ++k) DrawVariablePanel(ui, grid, population, k, k, kind);
}

}  // namespace

void ShowParameters(Ui& ui, const SmallPopulation& population) {
  MarkMenuItem(ui, 1);
  BeginTable(ui, kParametersTitle);
  const TablePlace p = PlaceOfTables(ui);
  SetDrawColor(ui, gfx::kLightRed);
  Text(ui, gfx::kDefaultFont, gfx::HJustify::Left, p.h - 140, p.t + 40,
       std::string(kParametersHeader));
  // The right ends of N, MEAN, MEDIAN, ST.DEV., MIN. and MAX.
  constexpr std::array<int, 6> kColumns = {-132, -60, 12, 90, 145, 200};
  for (int i = 1; i <= kSmallVariables; ++i) {
    const SmallVariable& v = population.Record(i);
    const int y = RowY(p, i);
    SetDrawColor(ui, v.active ? gfx::kLightRed : gfx::kRed);
    Text(ui, gfx::kDefaultFont, gfx::HJustify::Right, p.h - 170, y + 2, VariableLabel(i));
    SetDrawColor(ui, gfx::kYellow);
    if (!v.active) {
      // Marks go to the same right ends as the numbers would, so the columns stay aligned.
      for (int dx : kColumns) {
        Text(ui, gfx::kSmallFont, gfx::HJustify::Right, p.h + dx, y, std::string(kMissingMark));
      }
      continue;
    }
    // The order must follow kColumns and the header text, since values[c] is written at
    // kColumns[c].
    const std::array<std::string, 6> values = {IntTextPadded(v.n),       RealText(v.mean, 4),
                                               RealText(v.median, 4),    RealText(v.st_dev, 4),
                                               IntTextPadded(v.minimum), IntTextPadded(v.maximum)};
    for (int c = 0; c < 6; ++c) {
      Text(ui, gfx::kDefaultFont, gfx::HJustify::Right, p.h + kColumns[c], y, values[c]);
    }
  }
  EndTable(ui);
}

void ShowFrequencies(Ui& ui, const SmallPopulation& population) {
  MarkMenuItem(ui, 2);
  BeginTable(ui, kFrequenciesTitle);
  const TablePlace p = PlaceOfTables(ui);
  // Every value has a column 15 pixels wide whose right edge is at h - 170 + 15 (c - 1).
  auto column_x = [&](int value_class) { return p.h - 170 + 15 * (value_class - 1); };
  SetDrawColor(ui, gfx::kLightRed);
  // Only every second value is labelled: 36, 38 and so on to 60. Two digits of the 8-pixel font
  // take 16 pixels, more than a 15-pixel column. Class 1 ends at h - 170 and class 25 at h + 190.
  for (int v = kSmallLowest; v <= kSmallHighest; v += 2) {
    Text(ui, gfx::kDefaultFont, gfx::HJustify::Right, column_x(ScaleClass(v)), p.t + 42,
         IntText(v));
  }
  for (int i = 1; i <= kSmallVariables; ++i) {
    const SmallVariable& v = population.Record(i);
    const int y = RowY(p, i);
    SetDrawColor(ui, v.active ? gfx::kLightRed : gfx::kRed);
    Text(ui, gfx::kDefaultFont, gfx::HJustify::Right, p.h - 190, y + 2, VariableLabel(i));
    SetDrawColor(ui, gfx::kYellow);
    const ClassCounts counts = Frequencies(v);
    for (int c = 1; c <= kSmallClasses; ++c) {
      // An active variable shows 0 for a value no case has; the mark is kept for variables without
      // data, so the two can be told apart.
      const std::string text = v.active ? IntTextPadded(counts[c - 1]) : std::string(kMissingMark);
      Text(ui, gfx::kSmallFont, gfx::HJustify::Right, column_x(c), y, text);
    }
  }
  EndTable(ui);
}

void ShowHistograms(Ui& ui, const GridState& grid, const SmallPopulation& population) {
  DrawAreaBox(ui, kUpperRight);
  DrawDisplayTitle(ui, kUpperRight, kHistogramsTitle);
  DrawPanels(ui, grid, population, kPanelVariableHist);
  MarkMenuItem(ui, 3);
}

void ShowIcharts(Ui& ui, const GridState& grid, const SmallPopulation& population) {
  DrawAreaBox(ui, kUpperRight);
  DrawDisplayTitle(ui, kUpperRight, kIchartsTitle);
  DrawPanels(ui, grid, population, kPanelVariableIchart);
  MarkMenuItem(ui, 4);
}

void ShowPopulationDisplay(Ui& ui, const GridState& grid, int item,
                           const SmallPopulation& population) {
  switch (item) {
    case 1:
      ShowParameters(ui, population);
      break;
    case 2:
      ShowFrequencies(ui, population);
      break;
    case 3:
      ShowHistograms(ui, grid, population);
      break;
    case 4:
      ShowIcharts(ui, grid, population);
      break;
    default:
      break;
  }
}

}  // namespace morv
