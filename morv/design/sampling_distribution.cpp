// The sampling-distribution demonstration (the tutorial's item 6): a chooser of five
// population shapes in area 4; for the chosen one its histogram, two samples of 8 with
// replacement explained, then 2,000 more whose means pile up on an axis.
#include <array>
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/design/design_texts.h"
#include "morv/design/sample_design.h"
#include "morv/design/shape_populations.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

// The figures 35, 2,000 and 8 are spelled out here, so they have to change together with
// kShapeCases, kDemonstrationSamples and kSampleSize. DrawIntroductionScreen measures only the
// first line to centre the block, and the other lines start at the same x.
constexpr std::array<std::string_view, 5> kIntroduction = {
    "In each example we have a population of 35 cases with the histogram",
    "given above. Next, we will select 2,000 simple random samples of 8",
    "cases from the population. After each sample is selected its mean",
    "will be calculated and entered in the histogram for the sampling",
    "distribution. Select a distribution to continue!",
};
constexpr std::string_view kPressAnyKey = "Press any key or click mouse!";
// The 2,000 samples are drawn at a pace the student can follow: this long in all, on the
// host clock (a headless run's waits take no time).
constexpr uint64_t kBuildUpMs = 4000;

// Drawing in area k inset by 5 pixels, clipping on.
void InsetViewport(Ui& ui, int k) {
  // Area gives screen coordinates. After this call drawing is relative to the inset corner, so x =
  // 10 lands at area.x1 + 15. The viewport stays set until someone changes it, and code that draws
  // in screen coordinates has to call SetFullScreenViewport first.
  const Rect area = Area(ui, k);
  ui.g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
}

void TextStyle(Ui& ui, int font, int size, gfx::HJustify horiz, gfx::VJustify vert) {
  ui.g.SetTextStyle(font, gfx::TextDirection::Horizontal, size);
  ui.g.SetTextJustify(horiz, vert);
}

// A bar in the demonstration's style: fill 11 (none on monochrome), outline 14.
void DemoBar(Ui& ui, int x1, int y1, int x2, int y2) {
  gfx::Graphics& g = ui.g;
  if (ui.display().colour_display) {
    g.SetFillStyle(gfx::kSolidFill, 11);
  } else {
    g.SetFillStyle(gfx::kEmptyFill, 0);
  }
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(ui, 14);
  // Depth 0 without a top leaves a flat rectangle with an outline. On monochrome the outline alone
  // shows the bar.
  g.Bar3D(x1, y1, x2, y2, 0, false);
}

// The title at the top of area 5, Triplex scaled 7/10 wide and 6/10 high.
void DemoTitle(Ui& ui, std::string_view title) {
  gfx::Graphics& g = ui.g;
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  g.SetUserCharSize(7, 10, 6, 10);
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Top);
  SetDrawColor(ui, 14);
  const gfx::ViewPort view = g.GetViewSettings();
  g.OutTextXY((view.x2 - view.x1) / 2, Area(ui, kUpperHalf).y1 - 5, title);
}

void DrawIntroductionScreen(Ui& ui) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  InsetViewport(ui, kUpperHalf);
  const int x_offset = ui.display().screen_x_offset;
  DemoTitle(ui, "Generating a Sampling Distribution");
  for (int i = 0; i < kShapeCount; ++i) {
    // Each histogram has a base 110 wide in a column of 125: shape 3 runs from x_offset + 255 to
    // x_offset + 365.
    const int x = x_offset + 5 + 125 * i;
    DemoBar(ui, x, 139, x + 110, 144);
    TextStyle(ui, gfx::kSmallFont, 4, gfx::HJustify::Left, gfx::VJustify::Bottom);
    SetDrawColor(ui, 14);
    g.OutTextXY(x, 157, Shape(i + 1).label);
  }
  TextStyle(ui, gfx::kDefaultFont, 1, gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, 14);
  const gfx::ViewPort view = g.GetViewSettings();
  const int text_x = (view.x2 - view.x1 + 1 - g.TextWidth(kIntroduction[0])) / 2;
  for (size_t j = 0; j < kIntroduction.size(); ++j) {
    g.OutTextXY(text_x, 174 + 11 * static_cast<int>(j), kIntroduction[j]);
  }
  // The five histograms grow case by case, side by side.
  std::array<std::array<int, 8>, kShapeCount> counts{};
  // Cases are the outer loop, so one case is added to each of the five shapes before the next case
  // follows. Swapping the loops would finish one histogram after another.
  for (int j = 0; j < kShapeCases; ++j) {
    for (int i = 0; i < kShapeCount; ++i) {
      const int d = ValueClass(Shape(i + 1).values[j]);
      const int n = ++counts[i][d];
      // Only the new case's box is drawn, on top of those already there. For shape 1 the value 24
      // is class 1: x runs from x_offset + 12 to x_offset + 22, and the first such case fills y
      // 127 to 139. Class 0 stays unused.
      const int x = x_offset + 5 + 125 * i + 14 * d - 7;
      DemoBar(ui, x, 139 - 12 * n, x + 10, 139 - 12 * (n - 1));
    }
  }
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

// ---- The chooser in area 4.

void DrawShapeItem(Ui& ui, int shape, int frame_colour, int name_colour) {
  // HighlightShape also passes the previous item, which is 0 just after DrawChooser resets it;
  // then there is no old frame to erase and nothing is drawn.
  if (shape < 1 || shape > kShapeCount) return;
  gfx::Graphics& g = ui.g;
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, kHelpArea);
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  TextStyle(ui, gfx::kDefaultFont, 1, gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, frame_colour);
  g.Rectangle(area.x1 + 10, area.y1 + 11 * shape - 1, area.x1 + 170, area.y1 + 11 * shape + 9);
  SetDrawColor(ui, name_colour);
  // These are screen coordinates, while DrawChooser writes the same name at (45, 4 + 11 * i) of a
  // viewport inset by 5. Both give area.x1 + 50 and area.y1 + 11 * i + 9, so the recoloured name
  // covers the old one exactly. Moving one means moving the other.
  g.OutTextXY(area.x1 + 50, area.y1 + 11 * shape + 9, Shape(shape).chooser_name);
}

// Erases the old frame by redrawing it in the area's fill colour and gives the old name its plain
// colour 14, then draws the new item in 12 and 11. The area itself is not repainted. Asking for
// the current shape does nothing, which avoids flicker.
void HighlightShape(Ui& ui, int shape) {
  MenuState& menu = ui.menu();
  if (shape == menu.current_item) return;
  HideMouse(ui);
  DrawShapeItem(ui, menu.current_item, AreaFillColor(ui), 14);
  DrawShapeItem(ui, shape, 12, 11);
  menu.current_item = static_cast<uint8_t>(shape);
  ShowMouse(ui);
}

// Tests the same rectangles DrawShapeItem frames, so the two must stay in step. Returns 0 when the
// point is on no shape.
int ShapeAt(Ui& ui, int x, int y) {
  const Rect area = Area(ui, kHelpArea);
  for (int i = 1; i <= kShapeCount; ++i) {
    if (InRect(x, y, area.x1 + 10, area.y1 + 11 * i - 1, area.x1 + 170, area.y1 + 11 * i + 9)) {
      return i;
    }
  }
  return 0;
}

void DrawChooser(Ui& ui) {
  gfx::Graphics& g = ui.g;
  HighlightArea(ui, kHelpArea);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  HideMouse(ui);
  InsetViewport(ui, kHelpArea);
  const Rect area = Area(ui, kHelpArea);
  const int half_width = (area.x2 - area.x1) / 2;
  TextStyle(ui, gfx::kDefaultFont, 1, gfx::HJustify::Left, gfx::VJustify::Bottom);
  for (int i = 1; i <= kShapeCount; ++i) {
    SetDrawColor(ui, 12);
    g.OutTextXY(10, 4 + 11 * i, " " + IntText(i) + ".");
    SetDrawColor(ui, 14);
    g.OutTextXY(45, 4 + 11 * i, Shape(i).chooser_name);
  }
  SetDrawColor(ui, 11);
  g.OutTextXY(half_width, 30, "Choose a distribution.");
  ShowMouse(ui);
  // Item 0 matches no shape, so the next call neither returns early nor erases anything. If an old
  // 1 were left here, the fresh chooser would appear without a highlight.
  ui.menu().current_item = 0;
  HighlightShape(ui, 1);
}

// ---- The demonstration.

void WaitForKeyOrClick(Ui& ui) {
  // A close request ends the wait like a key does. While it is set, later waits return at once
  // too, so RunDemonstration runs through to its end without stopping.
  while (!ui.loop().close_requested) {
    if (PollKey(ui)) return;
    if (MousePresent(ui) && MouseClicked(ui)) return;
    IdleWait(ui);
  }
}

// A line of area 4's texts at (10, y) of its inset viewport.
void WriteNote(Ui& ui, int y, std::string_view text) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  InsetViewport(ui, kHelpArea);
  TextStyle(ui, gfx::kDefaultFont, 1, gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, 14);
  g.OutTextXY(10, y, text);
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

// Left edge of a mean's column. The column is 6 wide and the axis tick is at 211 + 8 * (mean -
// 24), so the tick sits under its middle: mean 48 gives a column from x_offset + 400 to x_offset +
// 406 and a tick at x_offset + 403.
int MeanX(Ui& ui, int mean) {
  return ui.display().screen_x_offset + 208 + 8 * (mean - kLowestMean);
}

// Adds one to the mean's count and draws only the step that count has reached; lower steps remain
// from earlier calls. Counts 1 to 4 redraw level 0 (y 175 to 179), and count 5 adds level 1 (171
// to 175). The call leaves area 5's inset viewport set, which the callers have to undo.
void CountAndDrawMean(Ui& ui, MeanCountTable& counts, int mean) {
  const int level = MeanLevel(++counts[mean]);
  const int x = MeanX(ui, mean);
  InsetViewport(ui, kUpperHalf);
  DemoBar(ui, x, 179 - 4 * level, x + 6, 175 - 4 * level);
}

void DrawPopulationDisplay(Ui& ui, int shape) {
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  InsetViewport(ui, kUpperHalf);
  const int x_offset = ui.display().screen_x_offset;
  DemoTitle(ui, "Sampling Distribution");
  DemoBar(ui, x_offset + 5, 183, x_offset + 187, 188);
  TextStyle(ui, gfx::kDefaultFont, 1, gfx::HJustify::Center, gfx::VJustify::Bottom);
  SetDrawColor(ui, 14);
  g.OutTextXY(x_offset + 96, 213, Shape(shape).label);
  // Labels are centred under their bars: 24 is written at x_offset + 22, the middle of the class 1
  // bar, which spans x_offset + 12 to x_offset + 32.
  for (int i = 3; i <= 9; ++i) g.OutTextXY(x_offset + 24 * i - 50, 201, IntText(8 * i));
  std::array<int, 8> counts{};
  for (uint8_t value : Shape(shape).values) {
    const int h = ValueClass(value);
    const int n = ++counts[h];
    const int x = x_offset + 24 * h - 12;
    DemoBar(ui, x, 183 - 16 * n, x + 20, 183 - 16 * (n - 1));
  }

  // The axis of sample means, its ticks and labels, and the arrow at the population mean.
  SetDrawColor(ui, 14);
  g.Line(x_offset + 204, 183, x_offset + 600, 183);
  for (int v = kLowestMean; v <= kHighestMean; ++v) {
    const int x = x_offset + 211 + 8 * (v - kLowestMean);
    // Every whole mean gets a tick, but only the multiples of 8, the values a case can have, get a
    // longer one and a number.
    const bool labelled = v % 8 == 0;
    SetDrawColor(ui, labelled ? 12 : 11);
    g.Line(x, 184, x, 184 + (labelled ? 4 : 2));
    if (labelled) {
      TextStyle(ui, gfx::kSmallFont, 5, gfx::HJustify::Left, gfx::VJustify::Bottom);
      SetDrawColor(ui, 14);
      g.OutTextXY(x, 202, IntText(v));
    }
  }
  // Uses the same scale as the ticks. Shape 1 has mean 48, so its arrow points at x_offset + 403;
  // shape 3 has 40 and points at x_offset + 339.
  const int arrow_x = x_offset + 211 + 8 * (ShapeMean(shape) - kLowestMean);
  SetDrawColor(ui, 11);
  g.Line(arrow_x, 184, arrow_x, 198);
  g.Line(arrow_x, 184, arrow_x - 5, 189);
  g.Line(arrow_x, 184, arrow_x + 5, 189);
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

// The 2,000 samples, as many at each look as the time since the start asks for, so the
// student sees the columns grow. Every sample is drawn and counted; a key or a click only
// draws the rest at once.
void BuildUpSampleMeans(Ui& ui, DesignState& design, int shape, UniformRandom& random) {
  const uint64_t start_ms = ui.host.NowMs();
  int drawn = 0;
  bool hurry = false;
  while (drawn < kDemonstrationSamples) {
    const uint64_t elapsed_ms = ui.host.NowMs() - start_ms;
    // The product is formed before the division, because 2000 / 4000 alone would be 0 in whole
    // numbers. After 1,000 ms, 1000 * 2000 / 4000 = 500 samples are due.
    const int due = hurry || elapsed_ms >= kBuildUpMs
                        ? kDemonstrationSamples
                        : static_cast<int>(elapsed_ms * kDemonstrationSamples / kBuildUpMs);
    for (; drawn < due; ++drawn) {
      CountAndDrawMean(ui, design.mean_counts, DrawSample(shape, random, design.sample_boxes));
    }
    // Leaves before the input check, so no key or click is taken once there is nothing left to
    // hurry.
    if (drawn == kDemonstrationSamples) break;
    if (PollKey(ui) || (MousePresent(ui) && MouseClicked(ui)) || ui.loop().close_requested) {
      hurry = true;
    } else {
      IdleWait(ui);
    }
  }
}

// The sample holds case numbers from 1 to 35 in entries 1 to 8, hence the - 1: case 2 of shape 1
// is values[1], which is 24.
std::string SampleValuesText(int shape, const SampleBoxList& sample) {
  std::string text;
  for (int k = 1; k <= kSampleSize; ++k) {
    if (k > 1) text += ",";
    text += IntTextPadded(Shape(shape).values[sample[k] - 1]);
  }
  return text + ".";
}

void RunDemonstration(Ui& ui, DesignState& design, int shape) {
  DrawAreaBox(ui, kUpperHalf);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  DrawPopulationDisplay(ui, shape);
  // The table lives in the tutorial's state and would otherwise still hold the previous run's
  // counts. The two explained samples are counted as well, so it ends with 2,002 means.
  design.mean_counts = {};
  UniformRandom& random = ui.program.random;

  int mean = DrawSample(shape, random, design.sample_boxes);
  CountAndDrawMean(ui, design.mean_counts, mean);
  WriteNote(ui, 11, "Population mean is " + IntTextPadded(ShapeMean(shape)) + ". Note the arrow!");
  // The text reads the cases from the sample boxes, which the next DrawSample overwrites, so it
  // must be written before another sample is drawn.
  WriteNote(ui, 22, "First sample is " + SampleValuesText(shape, design.sample_boxes));
  WriteNote(ui, 33, "Its mean is " + IntTextPadded(mean) + ".");
  WriteNote(ui, 55, kPressAnyKey);
  WaitForKeyOrClick(ui);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);

  mean = DrawSample(shape, random, design.sample_boxes);
  CountAndDrawMean(ui, design.mean_counts, mean);
  WriteNote(ui, 11, "Second sample is " + SampleValuesText(shape, design.sample_boxes));
  WriteNote(ui, 22, "Its mean is " + IntTextPadded(mean) + ".");
  WriteNote(ui, 44, kPressAnyKey);
  WaitForKeyOrClick(ui);
  DrawAreaBox(ui, kHelpArea);

  WriteNote(ui, 11, "Selecting samples!");
  const SavedMouseWindow saved_mouse = SaveMouseWindow(ui);
  SetMouseShape(ui, kHourglassShape);
  const Rect area = Area(ui, kHelpArea);
  // CountAndDrawMean does not hide the mouse. During the build-up the pointer is kept to area 4,
  // away from the columns growing in area 5.
  SetMouseWindow(ui, area.x1, area.y1, area.x2, area.y2);
  // The cursor is drawn over the frame, not on the page: it stays up as the hourglass.
  BuildUpSampleMeans(ui, design, shape, random);
  // The last CountAndDrawMean left the inset viewport of area 5 behind.
  SetFullScreenViewport(ui);
  RestoreMouseWindow(ui, saved_mouse.shape, saved_mouse.x1, saved_mouse.y1, saved_mouse.x2,
                     saved_mouse.y2);
  DrawAreaBox(ui, kHelpArea);

  WriteNote(ui, 11, "Note the shape of distribution is almost normal!");
  WriteNote(ui, 33, kPressAnyKey);
  WaitForKeyOrClick(ui);
  DrawAreaBox(ui, kHelpArea);
}

// The chooser's keys and clicks: the shape chosen, or 0.
int ChooserStep(Ui& ui, DesignState& design) {
  MenuState& menu = ui.menu();
  if (PollKey(ui)) {
    const uint16_t key = ui.keys().last_key;
    // A digit chooses its shape at once, without Enter and without moving the highlight first.
    if (key >= '1' && key <= '0' + kShapeCount) return key - '0';
    switch (key) {
      case kKeyEnter:
        return menu.current_item;
      case kKeyUp:
        // The highlight wraps: Up from shape 1 goes to 5, and Down from 5 goes to 1.
        HighlightShape(ui, menu.current_item <= 1 ? kShapeCount : menu.current_item - 1);
        break;
      case kKeyDown:
        HighlightShape(ui, menu.current_item >= kShapeCount ? 1 : menu.current_item + 1);
        break;
      case kKeyEsc:
      case kKeyLeft:
        ui.loop().leave_menu = true;
        break;
      case kKeyAltX:
        ConfirmQuit(ui);
        break;
      case kKeyAltM:
        ConfirmMainMenu(ui);
        break;
      default:
        break;
    }
    return 0;
  }
  if (!MousePresent(ui)) {
    IdleWait(ui);
    return 0;
  }
  // Pointing highlights when the pointer moves onto a shape (DesignState).
  const int pointer_x = DriverToProgramX(ui, MouseX(ui)),
            pointer_y = DriverToProgramY(ui, MouseY(ui));
  // A pointer at rest is ignored; otherwise it would pull the highlight back to the shape beneath
  // it after each arrow key. The last position is kept in the tutorial's state because each step
  // is a separate call.
  if (pointer_x != design.seen_pointer_x || pointer_y != design.seen_pointer_y) {
    design.seen_pointer_x = pointer_x;
    design.seen_pointer_y = pointer_y;
    if (const int hovered = ShapeAt(ui, pointer_x, pointer_y)) HighlightShape(ui, hovered);
  }
  if (!MouseClicked(ui)) {
    IdleWait(ui);
    return 0;
  }
  const int x = DriverToProgramX(ui, ClickX(ui)), y = DriverToProgramY(ui, ClickY(ui));
  if (const int clicked = ShapeAt(ui, x, y)) return clicked;
  if (HotSpotRect(ui, kQuitHotSpot).Contains(x, y)) {
    ConfirmQuit(ui);
    return 0;
  }
  if (HotSpotRect(ui, kMainMenuHotSpot).Contains(x, y)) {
    ConfirmMainMenu(ui);
    return 0;
  }
  const Rect area = Area(ui, kMenuArea);
  // A click in the menu area leaves the chooser just as Esc does.
  if (InRect(x, y, area.x1, area.y1, area.x2, area.y2)) ui.loop().leave_menu = true;
  return 0;
}

}  // namespace

void RunSamplingDistribution(Ui& ui, DesignState& design) {
  LoopFlags& loop = ui.loop();
  DrawMenuItem(ui);
  // When the marker is already on this item the introduction is not drawn again, only the chooser.
  if (ui.menu().marker_item != kSamplingDistributionItem) {
    DrawAreaBox(ui, kUpperHalf);
    DrawIntroductionScreen(ui);
  }
  MarkMenuItem(ui, kSamplingDistributionItem);
  DrawChooser(ui);
  loop.leave_menu = false;
  while (!loop.leave_menu) {
    const int shape = ChooserStep(ui, design);
    // Zero means nothing was chosen in this step. The loop condition then decides whether to go
    // on.
    if (shape < 1 || shape > kShapeCount || loop.leave_menu) continue;
    RunDemonstration(ui, design, shape);
    // The demonstration has drawn over both areas, so the introduction and the chooser are rebuilt
    // before the next choice.
    DrawAreaBox(ui, kUpperHalf);
    DrawIntroductionScreen(ui);
    DrawChooser(ui);
  }
  // When the whole subsystem or program is being left, leave_menu stays set and the menu is not
  // redrawn.
  if (loop.leave_subsystem || loop.quit_program) return;
  loop.leave_menu = false;
  // Until here current_item held a shape number. It has to be a tutorial item again before
  // HighlightDesignItem moves the highlight to item 6.
  ui.menu().current_item = 1;
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  HighlightArea(ui, kMenuArea);
  HighlightDesignItem(ui, kSamplingDistributionItem);
}

}  // namespace morv
