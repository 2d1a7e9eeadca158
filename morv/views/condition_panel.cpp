/*
 * Draws one framed plot panel at a time into a two-by-two arrangement, from results that
 * PanelSources points to. DrawConditionPanel sets up the screen, paints frame, caption and state
 * line, then picks a plot routine by kind and puts the settings back. The plot routines take the
 * panel's origin and add fixed pixel offsets to it. Colour, fill and text style stay as the last
 * helper left them, so a routine sets its own before it draws. Histogram 2's divisor on the
 * experiment screen is read from the GridState, so ComputeCommonScale has to run after the counts
 * change and before those panels are drawn.
 */
#include "morv/views/condition_panel.h"

#include "morv/views/grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"
#include "morv/views/value_scale.h"

namespace morv {
namespace {

// Width and height are distances from the origin to the opposite edge, which is itself drawn.
constexpr int kPanelWidth = 205;
constexpr int kPanelHeight = 90;
constexpr int kBarsPerPanel = 15;
constexpr int kWorkbenchBars = 25;

// The plots' layout, relative to the panel's origin: the x axis with the bars standing
// just above it and the ticks and labels just below; the bins of the 15-bin plots 13
// pixels apart, those of the workbench's 25-bin plots 8 apart; the ichart's axis and the
// lines it draws across the panel.
constexpr int kAxisY = 79;
constexpr int kBarBaseY = kAxisY - 1;
constexpr int kTickY = kAxisY + 1;
constexpr int kAxisLeftX = 2;
constexpr int kAxisRightX = kPanelWidth - 2;
constexpr int kBinPitch = 13;
constexpr int kFirstBarX = 9;                // left edge of bin 1's bar
// A bar is 7 pixels wide, so its middle is 3 right of its left edge. Bin 15's bar covers columns
// 191 to 197, inside the axis's end at 203.
constexpr int kFirstTickX = kFirstBarX + 3;  // its middle, where its tick is
constexpr int kWorkbenchBinPitch = 8;
// Bars 7 wide at a pitch of 8 leave one free column between neighbours; bar 25 covers columns 195
// to 201.
constexpr int kFirstWorkbenchBarX = 3;
constexpr int kFirstWorkbenchTickX = kFirstWorkbenchBarX + 3;
constexpr int kIchartAxisX = 22;
constexpr int kIchartLineX = kIchartAxisX + 1;  // lines run from here to the right edge

// The 1-based bins of a condition histogram.
float Bound(const ConditionHistogram& h, int j) {
  // No range check here or in Count: j has to be at least 1 and within the histogram's bins.
  return h.bounds[j - 1];
}
int Count(const ConditionHistogram& h, int j) {
  return h.counts[j - 1];
}

// The first bin j (1..bins) with value <= bound j; the last bin when none.
int FirstBinAtOrAbove(double value, const ConditionHistogram& h, int bins) {
  // A value above every bound goes into the last bin instead of being dropped, so the result can
  // be used directly as a bar or row number.
  for (int j = 1; j <= bins; ++j) {
    if (value <= Bound(h, j)) return j;
  }
  return bins;
}

// Bar-height divisor that keeps the tallest of the first `bins` bars within 75 pixels.
int OwnScale(const ConditionHistogram& h, int bins) {
  int largest = 0;
  for (int j = 1; j <= bins; ++j) largest = std::max(largest, Count(h, j));
  // The + 1 keeps the divisor above 0 for an empty histogram. A largest count of 74 gives 1 and a
  // bar of 74; 75 already gives 2 and a bar of 37, where CommonScaleOf would still give 1.
  return largest / 75 + 1;
}

// White stays set as the drawing colour because the bars' outlines and the flat lines of
// DrawCountBar use it; without colour the fill is empty and the outline alone shows the bar.
void SetBarFill(Ui& ui) {
  if (ui.display().colour_display) {
    ui.g.SetFillStyle(gfx::kSolidFill, gfx::kBlue);
  } else {
    ui.g.SetFillStyle(gfx::kEmptyFill, gfx::kWhite);
  }
  SetDrawColor(ui, gfx::kWhite);
}

void TickPixels(Ui& ui, int x, int py) {
  // x already includes the panel's origin, while py is the origin's row and gets kTickY added
  // here.
  const int color = ui.display().colour_display ? gfx::kLightRed : gfx::kWhite;
  ui.g.PutPixel(x, py + kTickY, color);
  ui.g.PutPixel(x, py + kTickY + 1, color);
}

void SmallText(Ui& ui, int x, int y, gfx::HJustify h, gfx::VJustify v, const std::string& text) {
  // Font and justification are set on every call, since the state line and the population ichart
  // switch to the default font. The colour is the caller's.
  ui.g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 4);
  ui.g.SetTextJustify(h, v);
  ui.g.OutTextXY(x, y, text);
}

// The x axis of the 15-bin plots with its ticks.
void DrawBinAxis(Ui& ui, PanelPoint o) {
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.Line(o.x + kAxisLeftX, o.y + kAxisY, o.x + kAxisRightX, o.y + kAxisY);
  for (int h = 0; h < kBarsPerPanel; ++h) TickPixels(ui, o.x + kFirstTickX + kBinPitch * h, o.y);
}

// The value scale 36..60 of the workbench's histograms; the errors' scale -12..12 for
// histogram 2 (kind 4).
void DrawWorkbenchAxis(Ui& ui, PanelPoint o, int kind) {
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.Line(o.x + kAxisLeftX, o.y + kAxisY, o.x + kAxisRightX, o.y + kAxisY);
  for (int h = 0; h < kWorkbenchBars; ++h) {
    TickPixels(ui, o.x + kFirstWorkbenchTickX + kWorkbenchBinPitch * h, o.y);
  }
  SetDrawColor(ui, gfx::kYellow);
  // There is one tick per value, so tick 0 is labelled 36 and tick 24 is labelled 60.
  if (kind != kPanelMeansCommon) {
    for (int h = 0; h <= 24; h += 4) {
      SmallText(ui, o.x + kFirstWorkbenchTickX + kWorkbenchBinPitch * h, o.y + kTickY,
                gfx::HJustify::Center, gfx::VJustify::Top, IntText(36 + h));
    }
  } else {
    // Tick 12 stands for error 0, so the labels are -8, -4, 0, 4 and 8; the end ticks get none.
    for (int h = 4; h <= 20; h += 4) {
      SmallText(ui, o.x + kFirstWorkbenchTickX + kWorkbenchBinPitch * h, o.y + kTickY,
                gfx::HJustify::Center, gfx::VJustify::Top, IntText(h - 12));
    }
  }
}

// Mid point of bin j: its bound less half the width of the bin after it.
long double MidPoint(const ConditionHistogram& h, int j) {
  // Reads bound j + 1, so j has to stay below the last bin. With bounds 10 and 12 for j and j + 1
  // the result is 10 - 1 = 9.
  return Bound(h, j) - std::fabs(Bound(h, j + 1) - Bound(h, j)) / 2.0L;
}

void DrawBinLabels(Ui& ui, PanelPoint o, const ConditionHistogram& h) {
  SetDrawColor(ui, gfx::kYellow);
  // Bin 8 is the middle one and the others lie five bins, or 65 pixels, to each side, at columns
  // 38, 103 and 168.
  for (int j : {3, 8, 13}) {
    SmallText(ui, o.x + kFirstTickX + kBinPitch * (j - 1), o.y + kTickY, gfx::HJustify::Center,
              gfx::VJustify::Top, FormatNumber(MidPoint(h, j), 9, ui.setup().number_format));
  }
}

void DrawMarkerLine(Ui& ui, int x, PanelPoint o) {
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.Line(x, o.y + 1, x, o.y + kAxisY);
}

void DrawPlus(Ui& ui, int x, int y) {
  const int color = gfx::kWhite;  // on both kinds of display
  ui.g.PutPixel(x, y, color);
  ui.g.PutPixel(x - 1, y, color);
  ui.g.PutPixel(x + 1, y, color);
  ui.g.PutPixel(x, y - 1, color);
  ui.g.PutPixel(x, y + 1, color);
}

void DrawIchartAxis(Ui& ui, PanelPoint o) {
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.Line(o.x + kIchartAxisX, o.y + 2, o.x + kIchartAxisX, o.y + 88);
  // One tick for each of the 15 bins, from row 10 to row 80. DrawExperimentIchart puts bin b on
  // row 5 + 5 * b, so the two have to change together.
  for (int h = 0; h < 15; ++h) ui.g.Line(o.x + 20, o.y + 10 + 5 * h, o.x + 21, o.y + 10 + 5 * h);
  // The longer ticks are on the rows of bins 4, 8 and 12.
  for (int y : {25, 45, 65}) ui.g.Line(o.x + 17, o.y + y, o.x + 20, o.y + y);
}

void DrawHistogramBars(Ui& ui, PanelPoint o, const ConditionHistogram& h, int p) {
  SetBarFill(ui);
  for (int j = 1; j <= kBarsPerPanel; ++j) {
    DrawCountBar(ui, o.x + kFirstBarX + kBinPitch * (j - 1), o.y + kBarBaseY, Count(h, j), p);
  }
}

// Histogram 2's ichart: limit lines at the mid points of bins 2 and 14, the expected
// value's row, and one mark per sample mean.
void DrawExperimentIchart(Ui& ui, PanelPoint o, const ConditionRecord& c, int samples) {
  // The rows come from the second histogram's bounds, not from the first one's, for the expected
  // value and the means alike.
  const ConditionHistogram& h = c.histograms[1];
  SetDrawColor(ui, gfx::kLightRed);
  const int expected_row = FirstBinAtOrAbove(c.exp_ob, h, kBarsPerPanel);
  const int ey = o.y + 5 + 5 * expected_row;
  ui.g.Line(o.x + kIchartLineX, ey, o.x + kPanelWidth, ey);
  SetDrawColor(ui, gfx::kYellow);
  // Half a bin width, measured between bounds 2 and 3 and used for both limits, so it relies on
  // bins of equal width.
  const long double half = std::fabs(Bound(h, 3) - Bound(h, 2)) / 2.0L;
  // Row 15 is bin 2 (5 + 5 * 2), and row 75 below is bin 14.
  ui.g.Line(o.x + kIchartLineX, o.y + 15, o.x + kPanelWidth, o.y + 15);
  SmallText(ui, o.x + 30, o.y + 13, gfx::HJustify::Left, gfx::VJustify::Bottom,
            "LL =" + FormatNumber(Bound(h, 2) - half, 8, ui.setup().number_format));
  ui.g.Line(o.x + kIchartLineX, o.y + 75, o.x + kPanelWidth, o.y + 75);
  SmallText(ui, o.x + 31, o.y + 77, gfx::HJustify::Left, gfx::VJustify::Top,
            "UL =" + FormatNumber(Bound(h, 14) - half, 8, ui.setup().number_format));
  // Sample 1 is marked at column 24 and sample 58 at column 195, so the marks end before the
  // panel's right edge.
  for (int s = 1; s <= std::min(58, samples); ++s) {
    const int t = FirstBinAtOrAbove(c.means[s - 1], h, kBarsPerPanel);
    DrawPlus(ui, o.x + 21 + 3 * s, o.y + 5 + 5 * t);
  }
}

// The workbench's icharts: values 36..60 downwards, 3 pixels a unit, labelled every 4.
void DrawValueIchartAxis(Ui& ui, PanelPoint o) {
  SetDrawColor(ui, gfx::kLightRed);
  ui.g.Line(o.x + kIchartAxisX, o.y + 2, o.x + kIchartAxisX, o.y + 88);
  for (int v = kScaleLowestValue; v <= kScaleHighestValue; ++v) {
    const int y = o.y + IchartValueY(v);
    ui.g.Line(o.x + 20, y, o.x + 21, y);
  }
  for (int v = kScaleLowestValue; v <= kScaleHighestValue; v += 4) {
    const int y = o.y + IchartValueY(v);
    // SmallText draws in the current colour, so each turn switches to yellow for the label and
    // back to light red for the long tick.
    SetDrawColor(ui, gfx::kYellow);
    SmallText(ui, o.x + 16, y - 1, gfx::HJustify::Right, gfx::VJustify::Center, IntText(v));
    SetDrawColor(ui, gfx::kLightRed);
    ui.g.Line(o.x + 17, y, o.x + 20, y);
  }
}

// A case of the population ichart: a diamond of radius 3 in colour 15 with its inner
// cross in colour 1, on both kinds of display.
void DrawCasePoint(Ui& ui, int x, int y) {
  constexpr int kOutline[][2] = {{-3, 0}, {-2, -1}, {-1, -2}, {0, -3}, {1, -2}, {2, -1},
                                 {3, 0},  {-1, -1}, {1, -1},  {1, 1},  {-1, 1}, {2, 1},
                                 {1, 2},  {0, 3},   {-1, 2},  {-2, 1}};
  constexpr int kCross[][2] = {{-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 1},
                               {0, -2}, {2, 0}, {0, 2}, {-2, 0}};
  // The 16 outline and 9 cross pixels do not overlap and together fill all 25 pixels of the
  // diamond, so nothing behind a point shows through.
  for (const auto& d : kOutline) ui.g.PutPixel(x + d[0], y + d[1], gfx::kWhite);
  for (const auto& d : kCross) ui.g.PutPixel(x + d[0], y + d[1], gfx::kBlue);
}

// Kind 1: one box per case, stacked on its value's class, over the mean line.
void DrawPopulationHistogram(Ui& ui, PanelPoint o, const PanelSources& sources) {
  DrawWorkbenchAxis(ui, o, kPanelVariableHist);
  // Without an active item the axis is still drawn; only the mean and the cases are left out.
  if (!sources.small_item_active) return;
  // The line goes first so that a box standing on the mean covers it.
  DrawMarkerLine(ui, o.x + ValueScaleX(sources.small_mean), o);
  SetBarFill(ui);
  for (const PlotOffset& box : HistogramBoxes(sources.small_values)) {
    // The offset is a box's lower left corner; both corners are drawn, so a box is 7 pixels on
    // each side.
    ui.g.Bar3D(o.x + box.dx, o.y + box.dy - 6, o.x + box.dx + 6, o.y + box.dy, 0, false);
  }
}

// Kind 2: every case at its value in case order, over the mean line and its value.
void DrawPopulationIchart(Ui& ui, PanelPoint o, const PanelSources& sources) {
  DrawValueIchartAxis(ui, o);
  if (!sources.small_item_active) return;
  const int ym = o.y + IchartMeanY(sources.small_mean);
  SetDrawColor(ui, gfx::kYellow);
  // The line stops at column 150 to leave space for the mean's text, which starts at 155.
  ui.g.Line(o.x + kIchartLineX, ym, o.x + 150, ym);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Center);
  ui.g.OutTextXY(o.x + 155, ym - 1, "X= " + RealText(sources.small_mean, 2));
  for (int r = 1; r <= static_cast<int>(sources.small_values.size()); ++r) {
    const int v = sources.small_values[r - 1];
    // A value without a class gets no point, but r still counts it, so the later cases keep their
    // own case numbers.
    if (ScaleClass(v) == 0) continue;
    const PlotOffset p = IchartPoint(r, v);
    DrawCasePoint(ui, o.x + p.dx, o.y + p.dy);
  }
}

void DrawWorkbenchIchart(Ui& ui, PanelPoint o, const ConditionRecord& c, int samples, double m) {
  const int y = o.y + IchartMeanY(m);
  SetDrawColor(ui, gfx::kYellow);
  ui.g.Line(o.x + kIchartLineX, y, o.x + kPanelWidth, y);
  for (int s = 1; s <= std::min(58, samples); ++s) {
    const int t = FirstBinAtOrAbove(c.means[s - 1], c.histograms[0], kWorkbenchBars);
    // Turns the bin back into its value: bin 1 is the lowest value, 36, so bin 13 is 48.
    DrawPlus(ui, o.x + 21 + 3 * s, o.y + IchartValueY(kScaleLowestValue + t - 1));
  }
}

void DrawWorkbenchBars(Ui& ui, PanelPoint o, const ConditionHistogram& h, int kind, double m) {
  // Both kinds use their own divisor on the workbench; the grid's common scale plays no part here.
  const int p = OwnScale(h, kWorkbenchBars);
  SetBarFill(ui);
  for (int j = 1; j <= kWorkbenchBars; ++j) {
    DrawCountBar(ui, o.x + kFirstWorkbenchBarX + kWorkbenchBinPitch * (j - 1), o.y + kBarBaseY,
                 Count(h, j), p);
  }
  // The sample means' marker at mu's place on the value scale; the errors' on the 0 tick
  // (error 0 is the middle class, 12 ticks from the left), whatever mu's fraction.
  const double place = kind == kPanelMeansOwnScale ? m : kScaleLowestValue + 12;
  // Drawn after the bars, so the marker stays visible across them.
  DrawMarkerLine(ui, o.x + ValueScaleX(place), o);
}

std::string CaptionOf(int item, int kind, const PanelSources& sources) {
  switch (kind) {
    case kPanelFrame:
      return "";
    case kPanelVariableHist:
    case kPanelVariableIchart:
      return "Variable " + IntText(item);
    case kPanelDbVariable:
      // With no table or an item outside 1..kSlots the caption is empty, but DrawCaption still
      // paints its strip.
      if (sources.variables == nullptr || item < 1 || item > kSlots) return "";
      return (*sources.variables)[item - 1].name;
    default:
      return "Condition " + IntText(item);
  }
}

void DrawCaption(Ui& ui, PanelPoint o, int slot, const std::string& caption) {
  ui.g.SetFillStyle(ui.display().colour_display ? gfx::kSolidFill : gfx::kEmptyFill, gfx::kBlue);
  // Slots 1 and 3 form the left column, with captions flush left; those of the right column are
  // flush right.
  const bool left = slot == 1 || slot == 3;
  if (left) {
    // The strip lies above the frame, which the panel's own box does not cover, so it is repainted
    // here; otherwise a shorter caption would leave the end of a longer one standing.
    ui.g.Bar(o.x, o.y - 11, o.x + 130, o.y - 1);
  } else {
    ui.g.Bar(o.x + 73, o.y - 11, o.x + kPanelWidth, o.y - 1);
  }
  SetDrawColor(ui, gfx::kLightRed);
  if (left) {
    SmallText(ui, o.x, o.y - 3, gfx::HJustify::Left, gfx::VJustify::Bottom, caption);
  } else {
    SmallText(ui, o.x + kPanelWidth, o.y - 3, gfx::HJustify::Right, gfx::VJustify::Bottom, caption);
  }
}

std::string StateLineOf(int kind, bool active, const PanelSources& sources,
                        const ExperimentState& state) {
  switch (kind) {
    case kPanelFrame:
    case kPanelVariableHist:
    case kPanelVariableIchart:
      // On the experiment screen these kinds read as empty whatever small_item_active says; on the
      // workbench the flag decides.
      if (sources.screen == Screen::Experiments) return "EMPTY SET";
      if (sources.screen == Screen::Workbench && !sources.small_item_active) return "EMPTY SET";
      return "";
    case kPanelMeansOwnScale:
    case kPanelMeansCommon:
    case kPanelIchart:
      if (!active) return "EMPTY SET";
      // Once samples are selected the plot fills the panel, so the text gives way to it.
      return state.samples_selected ? "" : "ACTIVE SET";
    case kPanelRunning:
      if (!active) return "EMPTY SET";
      return sources.screen == Screen::Workbench ? "PREPARING SET" : "SELECTING SAMPLE #";
    default:
      return "";
  }
}

void DrawConditionPlot(Ui& ui, const GridState& grid, int item, int kind, PanelPoint o,
                       const PanelSources& sources, const ExperimentState& state) {
  // Guards the index into the conditions just below.
  if (item < 1 || item > kConditionCount) return;
  const ConditionRecord& c = state.conditions[item - 1];
  const bool active = c.active != 0;
  const bool workbench = sources.screen == Screen::Workbench;
  const bool histogram = kind == kPanelMeansOwnScale || kind == kPanelMeansCommon;
  const ConditionHistogram& h = c.histograms[kind == kPanelMeansCommon ? 1 : 0];
  // The workbench's scale is fixed, so its axis appears for an inactive condition too. The
  // experiment screen's labels come from the condition's own bounds and need an active one.
  if (histogram && workbench) DrawWorkbenchAxis(ui, o, kind);
  if (histogram && !workbench && active) {
    DrawBinAxis(ui, o);
    DrawBinLabels(ui, o, h);
  }
  if (kind == kPanelIchart && !workbench && active) DrawIchartAxis(ui, o);
  if (kind == kPanelIchart && workbench) DrawValueIchartAxis(ui, o);

  // An active condition without samples keeps its axis and state line but gets no bars, marks or
  // mean line.
  if (!active || !state.samples_selected) return;
  const int samples = SamplesDrawnFor(state, item);
  if (workbench) {
    if (histogram) DrawWorkbenchBars(ui, o, h, kind, sources.small_mean);
    if (kind == kPanelIchart) DrawWorkbenchIchart(ui, o, c, samples, sources.small_mean);
    return;
  }
  if (kind == kPanelIchart) {
    DrawExperimentIchart(ui, o, c, samples);
    return;
  }
  // kPanelRunning ends here, with nothing drawn but its state line.
  if (!histogram) return;
  // Stays 0 when the condition's variable has no record; the marker then goes to the bin that 0
  // falls in.
  double mu = 0;
  if (sources.variables != nullptr && c.variable >= 1 && c.variable <= kSlots) {
    mu = (*sources.variables)[c.variable - 1].mean;
  }
  // The own scale fits the bars to one panel; the common one gives equal counts equal heights in
  // different panels, so 150 with a divisor of 4 is 37 in each.
  const int p =
      kind == kPanelMeansOwnScale ? OwnScale(h, kBarsPerPanel) : std::max(1, grid.common_scale);
  DrawHistogramBars(ui, o, h, p);
  // The marker stands on the middle of mu's bin, not at mu's exact place within it: any mu in bin
  // 8 gives column 103.
  DrawMarkerLine(ui, o.x + kFirstTickX + kBinPitch * (FirstBinAtOrAbove(mu, h, kBarsPerPanel) - 1),
                 o);
}

void DrawVariablePlot(Ui& ui, int item, PanelPoint o, const PanelSources& sources) {
  // Drawn before the checks, so a panel without a variable record still shows an empty axis.
  DrawBinAxis(ui, o);
  if (sources.variables == nullptr || item < 1 || item > kSlots) return;
  const VariableRecord& v = (*sources.variables)[item - 1];
  SetDrawColor(ui, gfx::kYellow);
  SmallText(ui, o.x + 114, o.y + kTickY, gfx::HJustify::Center, gfx::VJustify::Top,
            "Mean: " + FormatNumber(v.mean, 10, ui.setup().number_format));
  if (sources.histograms == nullptr) return;
  const HistogramRecord& bars = (*sources.histograms)[item - 1];
  SetBarFill(ui);
  // Divisor 1 takes the stored heights as pixels, so the records have to hold heights already
  // scaled to the panel.
  for (int j = 1; j <= kBins; ++j)
    DrawCountBar(ui, o.x + kFirstBarX + kBinPitch * (j - 1), o.y + kBarBaseY, bars.heights[j - 1],
                 1);
  // A mean bin outside 1..kBins gives no marker.
  if (v.mean_bin >= 1 && v.mean_bin <= kBins)
    DrawMarkerLine(ui, o.x + kFirstTickX + kBinPitch * (v.mean_bin - 1), o);
}

}  // namespace

// Slots run across, then down: even ones lie 216 to the right, 3 and 4 lie 104 down. With a screen
// offset of 0, slot 4 starts at (229, 135). The 14 rows between the upper and lower frames make
// room for the lower captions.
PanelPoint PanelOrigin(Ui& ui, int slot) {
  return PanelPoint{ui.display().screen_x_offset / 2 + 13 + (slot % 2 == 0 ? 216 : 0),
                    31 + (slot > 2 ? 104 : 0)};
}

int CommonScaleOf(const ConditionSet& conditions) {
  int largest = 0;
  for (const ConditionRecord& c : conditions) {
    if (c.active == 0) continue;
    for (uint16_t count : c.histograms[1].counts) largest = std::max<int>(largest, count);
  }
  // Rounds up so that the tallest bar stays within 75: a count of 150 gives 2 and a bar of 75, 151
  // gives 3 and a bar of 50.
  const int scale = largest / 75 + (largest % 75 != 0 ? 1 : 0);
  return std::max(1, scale);  // no counts yet: 1, never a divisor of 0
}

void ComputeCommonScale(GridState& grid, const ExperimentState& experiment) {
  grid.common_scale = CommonScaleOf(experiment.conditions);
}

const ExperimentState& ExperimentOf(const PanelSources& sources) {
  // Static, so the reference returned for missing sources outlives the call. In the other case it
  // refers to the caller's object and is good only as long as that is.
  static const ExperimentState kNoExperiment{};
  return sources.experiment != nullptr ? *sources.experiment : kNoExperiment;
}

int SamplesDrawnFor(const ExperimentState& state, int c) {
  // A c out of range counts as 0 and so takes the experiment's number, as does a condition with no
  // count of its own.
  const int own = c >= 1 && c <= kConditionCount ? state.drawn[c - 1] : 0;
  const int drawn = own > 0 ? own : state.samples_drawn;
  // The icharts index the stored means up to this result, so it may not pass kStoredMeans or drop
  // below 0.
  return std::clamp(drawn, 0, kStoredMeans);
}

void DrawCountBar(Ui& ui, int x, int y0, int q, int p) {
  // An empty bin draws nothing, which sets it apart from a count too small for the divisor; that
  // one gets the flat line.
  if (q <= 0) return;
  const int h = q / std::max(1, p);
  if (h > 0) {
    // With q = 10 and p = 3, h is 3 and the box runs from y0 - 4 to y0. Fill and outline colour
    // are the caller's, from SetBarFill.
    ui.g.Bar3D(x, y0 - h - 1, x + 6, y0, 0, false);
  } else {
    ui.g.Line(x, y0, x + 6, y0);
  }
}

void DrawConditionPanel(Ui& ui, const GridState& grid, int item, int slot, int kind,
                        const PanelSources& sources) {
  // Has to come before HideMouse and SaveDrawState, since a return after them would skip the calls
  // that undo them.
  if (slot < 1 || slot > 4) return;
  const ExperimentState& state = ExperimentOf(sources);
  HideMouse(ui);
  // The toolkit has a single slot for saved settings, so nothing called before RestoreDrawState
  // may save again.
  SaveDrawState(ui);
  const Rect area = Area(ui, kUpperRight);
  // From here on coordinates count from the area's corner, as PanelOrigin's do, and drawing is
  // clipped to the area.
  ui.g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0, gfx::kNormWidth);
  const PanelPoint o = PanelOrigin(ui, slot);

  if (ui.display().colour_display) {
    ui.g.SetFillStyle(gfx::kSolidFill, gfx::kCyan);
  } else {
    ui.g.SetFillStyle(gfx::kEmptyFill, gfx::kWhite);
  }
  SetDrawColor(ui, gfx::kWhite);
  // The filled box also wipes what the panel showed before; depth 0 makes it flat.
  ui.g.Bar3D(o.x, o.y, o.x + kPanelWidth, o.y + kPanelHeight, 0, false);

  // A frame-only panel leaves the caption strip above it untouched.
  if (kind != kPanelFrame) DrawCaption(ui, o, slot, CaptionOf(item, kind, sources));

  // The range takes in the unused kinds 5 and 6 too; they get no state line and no plot.
  const bool condition_item = kind >= kPanelMeansOwnScale && kind <= kPanelRunning;
  const bool active = condition_item && item >= 1 && item <= kConditionCount &&
                      state.conditions[item - 1].active != 0;
  const std::string state_line = StateLineOf(kind, active, sources, state);
  // Written before the plot, so axes and marks drawn later lie over the text. (102, 45) is the
  // middle of the panel.
  if (!state_line.empty()) {
    SetDrawColor(ui, gfx::kYellow);
    ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
    ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
    ui.g.OutTextXY(o.x + 102, o.y + 45, state_line);
  }

  if (kind == kPanelDbVariable) {
    DrawVariablePlot(ui, item, o, sources);
  } else if (condition_item) {
    DrawConditionPlot(ui, grid, item, kind, o, sources, state);
  } else if (kind == kPanelVariableHist) {
    DrawPopulationHistogram(ui, o, sources);
  } else if (kind == kPanelVariableIchart) {
    DrawPopulationIchart(ui, o, sources);
  }
  // Undone in reverse order: the caller's settings are back before the cursor is shown again.
  RestoreDrawState(ui);
  ShowMouse(ui);
}

}  // namespace morv
