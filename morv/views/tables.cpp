/*
 * Draws the results of the conditions as tables in the upper right area, together with the panels
 * that belong to them. The data come from ExperimentOf(sources), and sources.screen chooses
 * between the workbench's and the experiments' number formats and layouts. Each table hides the
 * mouse, sets the inset viewport and then writes its cells through Text, which takes its colour
 * from the last SetDrawColor. The x positions start from X0, so all columns shift together with
 * the screen offset.
 */
#include "morv/views/tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/estimates.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

int X0(Ui& ui) {
  return ui.display().screen_x_offset / 2;
}

// The tables draw in area 2 inset by 5 pixels on every side.
void SetTableViewport(Ui& ui) {
  const Rect area = Area(ui, kUpperRight);
  ui.g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
}

// Sets font, size and justification on each call, so callers need not restore them, but the colour
// must be set beforehand.
void Text(Ui& ui, int font, int x, int y, gfx::HJustify h, const std::string& text) {
  ui.g.SetTextStyle(font, gfx::TextDirection::Horizontal, font == gfx::kSmallFont ? 4 : 1);
  ui.g.SetTextJustify(h, gfx::VJustify::Bottom);
  ui.g.OutTextXY(x, y, text);
}

void SmallRight(Ui& ui, int x, int y, const std::string& text) {
  Text(ui, gfx::kSmallFont, x, y, gfx::HJustify::Right, text);
}

// The variable number counts from 1; without a variable table, or with a number outside 1..kSlots,
// the mean is taken as 0.
double PopulationMean(const ConditionRecord& c, const PanelSources& sources) {
  if (sources.variables == nullptr || c.variable < 1 || c.variable > kSlots) return 0;
  return (*sources.variables)[c.variable - 1].mean;
}

struct EstimateRow {
  int number;  // 0: an empty row
  const char* label;
};

// The numbered rows must keep the order of the values in TwelveEstimates, since DrawEstimateTable
// pairs them by position and not by number. An empty row takes up a line but no value.
constexpr EstimateRow kEstimateRows[15] = {
    {1, "Population Parameter"},   {2, "Expected Value - Th."},
    {3, "Expected Value - Ob."},   {0, ""},
    {4, "Bias - Th. 2-1"},         {5, "Bias - Ob. 3-1"},
    {6, "Diff. Exp Values 2-3"},   {0, ""},
    {7, "Standard Error - Th."},   {8, "Standard Error - Ob."},
    {9, "Diff. SE 7-8"},           {0, ""},
    {10, "Root Mean Error - Th."}, {11, "Root Mean Error - Ob."},
    {12, "Diff. RME 10-11"},
};

// The four column headings of the frequency table, right ends at X0 + 53 ... X0 + 223.
constexpr int kFrequencyColumns[4] = {53, 113, 173, 223};

void DrawFrequencyRow(Ui& ui, int y, const std::array<std::string, 4>& cells) {
  for (int k = 0; k < 4; ++k) SmallRight(ui, X0(ui) + kFrequencyColumns[k], y, cells[k]);
}

void DrawExperimentFrequencies(Ui& ui, const ConditionRecord& c) {
  const ConditionHistogram& h = c.histograms[0];
  // Half a class width, measured on one inner class and used for all, so the classes are taken to
  // be equally wide. With bounds[1] = 10 and bounds[2] = 12 it is 1, and the mid points for j = 2
  // and j = 3 are 9 and 11.
  const long double half = std::fabs(h.bounds[2] - h.bounds[1]) / 2.0L;
  const long double expected = c.exp_th;
  const uint8_t format = ui.setup().number_format;
  DrawFrequencyRow(ui, 46, {"Below", "--", "--", IntTextPadded(h.counts[0])});
  // The 13 inner classes; the first and last counts are open-ended and have no mid point, hence
  // their own rows. A mid point of 9 against an expected value of 12 gives an error of -3 and a
  // relative error of -25 percent; an expected value of 0 shows "*" instead of dividing by it.
  for (int j = 2; j <= 14; ++j) {
    const long double mid = h.bounds[j - 1] - half;
    const long double error = mid - expected;
    const std::string relative =
        expected == 0 ? "*" : FormatNumber(error / expected * 100, 8, format);
    DrawFrequencyRow(ui, 34 + 12 * j,
                     {FormatNumber(mid, 8, format), FormatNumber(error, 8, format), relative,
                      IntTextPadded(h.counts[j - 1])});
  }
  DrawFrequencyRow(ui, 214, {"Above", "--", "--", IntTextPadded(h.counts[14])});
}

// Bin b of the workbench's histogram 1 stands for the value b + 35.
void DrawWorkbenchFrequencies(Ui& ui, const ConditionRecord& c, double m) {
  const ConditionHistogram& h = c.histograms[0];
  // The error column counts whole units from the rounded mean, while the relative error divides by
  // the unrounded one and stays a fraction: with m = 47.6 the value 50 has d = 50 - 48 = 2 and the
  // relative error 2 / 47.6.
  const int rounded = static_cast<int>(std::lround(m));
  auto sum = [&](int from, int to) {
    long total = 0;
    for (int b = from; b <= to; ++b) total += h.counts[b - 1];
    return static_cast<int32_t>(total);
  };
  // The rows show the values 39 to 57, and value v is bin v - 35 = i + 3: row 10 is value 48, bin
  // 13, counts[12]. The first row also gathers the values below it (bins 1 to 4, 36 to 39) and the
  // last those above it (bins 22 to 25, 57 to 60).
  for (int i = 1; i <= 19; ++i) {
    const int v = i + 38;
    const int d = v - rounded;
    const std::string relative = m == 0 ? "*" : RealText(d / m, 2);
    std::string count;
    if (i == 1) {
      count = IntText(sum(1, 4));
    } else if (i == 19) {
      count = IntText(sum(22, 25));
    } else {
      count = IntTextPadded(h.counts[i + 3 - 1]);
    }
    DrawFrequencyRow(ui, 34 + 10 * i, {IntText(v), IntText(d), relative, count});
  }
}

}  // namespace

void DrawParameterPanel(Ui& ui, const GridState& grid, int item, int slot, bool active,
                        const SmallParameters& p) {
  DrawConditionPanel(ui, grid, item, slot, kPanelFrame,
                     PanelSources{.small_item_active = active, .screen = Screen::Workbench});
  HideMouse(ui);
  SaveDrawState(ui);
  const Rect area = Area(ui, kUpperRight);
  // This viewport is the whole area, without the tables' inset of 5, and the panel's origin is
  // applied within it.
  ui.g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
  const PanelPoint o = PanelOrigin(ui, slot);
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Bottom);
  ui.g.OutTextXY(o.x + 102, o.y - 2, "PARAMETERS");
  // An inactive item keeps the frame and the title but shows no rows.
  if (active) {
    const char* labels[6] = {"N", "Mean", "Median", "St.Dev.", "Minimum", "Maximum"};
    const std::string values[6] = {IntTextPadded(p.n),       RealText(p.mean, 4),
                                   RealText(p.median, 4),    RealText(p.standard_deviation, 4),
                                   IntTextPadded(p.minimum), IntTextPadded(p.maximum)};
    SetDrawColor(ui, gfx::kYellow);
    for (int r = 0; r < 6; ++r) {
      const int y = o.y + 14 * (r + 1);
      Text(ui, gfx::kDefaultFont, o.x + 20, y, gfx::HJustify::Left, labels[r]);
      Text(ui, gfx::kDefaultFont, o.x + 190, y, gfx::HJustify::Right, values[r]);
    }
  }
  RestoreDrawState(ui);
  ShowMouse(ui);
}

void DrawMeansList(Ui& ui, int c, const PanelSources& sources) {
  if (c < 1 || c > kConditionCount) return;
  const ExperimentState& state = ExperimentOf(sources);
  const ConditionRecord& condition = state.conditions[c - 1];
  HideMouse(ui);
  SetTableViewport(ui);
  SetDrawColor(ui, gfx::kLightRed);
  Text(ui, gfx::kDefaultFont, X0(ui) + 70, 34, gfx::HJustify::Right, "C" + IntText(c));
  // Limited to kStoredMeans, since more samples may have been drawn than there are means kept.
  const int count = std::min(kStoredMeans, SamplesDrawnFor(state, c));
  for (int i = 1; i <= count; ++i) {
    // The heading takes the top line of the first column, so that column holds means 1 to 18 and
    // the later ones 19 each. Mean 19 starts the second column at y = 34, and mean 113 (113 / 19 =
    // 5, remainder 18) ends the sixth at y = 214.
    const int x = X0(ui) + 70 + 73 * (i / 19);
    const int y = 34 + 10 * (i % 19);
    SetDrawColor(ui, gfx::kLightRed);
    SmallRight(ui, x - 50, y, IntTextPadded(i) + ".");
    SetDrawColor(ui, gfx::kYellow);
    const float mean = condition.means[i - 1];
    SmallRight(ui, x, y,
               sources.screen == Screen::Workbench
                   ? RealText(mean, 4)
                   : FormatNumber(mean, 8, ui.setup().number_format));
  }
  ShowMouse(ui);
}

void DrawEstimateTable(Ui& ui, const PanelSources& sources, const WorkbenchMeans& workbench) {
  const ExperimentState& state = ExperimentOf(sources);
  HideMouse(ui);
  SetTableViewport(ui);
  SetDrawColor(ui, gfx::kLightRed);
  for (int i = 1; i <= 15; ++i) {
    const EstimateRow& row = kEstimateRows[i - 1];
    if (row.number == 0) continue;
    const int y = 34 + 12 * i;
    SmallRight(ui, X0(ui) + 15, y, IntText(row.number));
    Text(ui, gfx::kSmallFont, X0(ui) + 18, y, gfx::HJustify::Left, row.label);
  }
  for (int j = 1; j <= kConditionCount; ++j) {
    const ConditionRecord& c = state.conditions[j - 1];
    const bool active = c.active != 0;
    SetDrawColor(ui, active ? gfx::kLightRed : gfx::kRed);
    Text(ui, gfx::kDefaultFont, X0(ui) + 135 + 70 * j, 34, gfx::HJustify::Right, "C" + IntText(j));
    const bool workbench_table = sources.screen == Screen::Workbench;
    // The mean that the estimates are measured against: the workbench passes one per condition,
    // the experiments look it up through the condition's variable.
    const double mu = workbench_table ? workbench.variable_mean[j - 1] : PopulationMean(c, sources);
    const TwelveEstimates values = EstimatesOf(c, mu);
    SetDrawColor(ui, gfx::kYellow);
    // Advances on numbered rows only: table row 5, "Bias - Th. 2-1", follows one empty row and so
    // takes values[3].
    int value_index = 0;
    for (int i = 1; i <= 15; ++i) {
      if (kEstimateRows[i - 1].number == 0) continue;
      const long double v = values[value_index++];
      std::string text = "*";
      if (active)
        text = workbench_table ? RealText(v, 4) : FormatNumber(v, 10, ui.setup().number_format);
      SmallRight(ui, X0(ui) + 150 + 70 * j, 34 + 12 * i, text);
    }
  }
  ShowMouse(ui);
}

void DrawFrequencyTable(Ui& ui, const GridState& grid, int c, const PanelSources& sources) {
  if (c < 1 || c > kConditionCount) return;
  const ExperimentState& state = ExperimentOf(sources);
  const ConditionRecord& condition = state.conditions[c - 1];
  // The panels are drawn before the table sets its own viewport, so the rows do not depend on the
  // drawing state that the panels leave. Slot 2 is asked for by condition number, slot 4 by the
  // number of the condition's variable.
  DrawConditionPanel(ui, grid, c, 2, kPanelMeansOwnScale, sources);
  const bool workbench = sources.screen == Screen::Workbench;
  if (workbench) {
    DrawConditionPanel(ui, grid, condition.variable, 4, kPanelVariableHist, sources);
  } else {
    DrawConditionPanel(ui, grid, condition.variable, 4, kPanelDbVariable, sources);
  }
  HideMouse(ui);
  SetTableViewport(ui);
  SetDrawColor(ui, gfx::kLightRed);
  DrawFrequencyRow(ui, 34, {"Mid Point", "Error", "Rel.Err.", "Freq."});
  SetDrawColor(ui, gfx::kYellow);
  if (workbench) {
    DrawWorkbenchFrequencies(ui, condition, sources.small_mean);
  } else {
    DrawExperimentFrequencies(ui, condition);
  }
  ShowMouse(ui);
}

}  // namespace morv
