/*
 * Draws the sampling boxes and the results panel in the upper half of the screen. DrawBox works in
 * a viewport laid over that area, so the corners from BoxPosition are relative to it, and it puts
 * the full-screen viewport back when done. The panel functions set the full-screen viewport
 * themselves and take absolute coordinates from ResultsPanel. DrawResultsPanel wipes the panel and
 * sends its lines through WritePanelLine, which later callers use to add rows without wiping.
 */
#include "morv/design/box_drawing.h"

#include <cstdlib>
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/base/setup_record.h"
#include "morv/design/design_texts.h"
#include "morv/gfx/graphics.h"
#include "morv/sound/music.h"
#include "morv/ui/mouse.h"
#include "morv/ui/save_under.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

// The boxes are placed relative to area 5, without inset.
void BoxViewport(Ui& ui) {
  const Rect area = Area(ui, kUpperHalf);
  ui.g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
}

// A note of the animation, or its length of silence when Music is off.
void AnimationNote(Ui& ui, uint32_t frequency_hz, uint32_t length_ms) {
  // After the window closed the program only unwinds: no note, no pause.
  if (ui.host.closed()) return;
  // Presented before the sound or the pause, so that the state just drawn is what the student sees
  // while it lasts.
  ui.host.Present();
  if (ui.setup().music != 0) {
    PlayNote(ui.host, frequency_hz, length_ms, 'N');
  } else {
    ui.host.SleepMs(length_ms);
  }
}

// Plays on the saved front face only; the sides and the number above stay untouched. A pixel of
// colour 2 (0010) turns to 1101 with Not, to 1111 with the first Xor, back to 1101 with the
// second, and to 0010 again with Copy. The steps last 300 + 100 + 100 + 100 = 600 ms. The shared
// large save-under buffer is overwritten, so nothing else may rely on its contents meanwhile.
void AnimateBox(Ui& ui, int c, int x, int y) {
  gfx::Graphics& g = ui.g;
  const std::array<uint32_t, 3> notes = BoxNotes(c);
  gfx::Image& image = ui.toolkit.save_under_large;
  g.GetImage(x, y, x + kBoxFaceWidth - 1, y + kBoxFaceHeight - 1, image);
  g.PutImage(x, y, image, gfx::PutMode::Not);
  AnimationNote(ui, notes[0], 300);
  g.PutImage(x, y, image, gfx::PutMode::Xor);
  AnimationNote(ui, notes[1], 100);
  g.PutImage(x, y, image, gfx::PutMode::Xor);
  AnimationNote(ui, notes[2], 100);
  g.PutImage(x, y, image, gfx::PutMode::Copy);
  if (!ui.host.closed()) {
    ui.host.Present();
    ui.host.SleepMs(100);
  }
}

}  // namespace

void DrawBox(Ui& ui, const BoxPopulation& boxes, int c, int mark, int colouring) {
  // Tested before boxes[c] is read or the pointer is hidden, so a number outside 1..32 changes
  // nothing.
  if (c < 1 || c > kBoxCount) return;
  gfx::Graphics& g = ui.g;
  HideMouse(ui);
  BoxViewport(ui);
  const BoxCorner corner = BoxPosition(c);
  const int x = corner.x, y = corner.y;
  const BoxFill fill = BoxFillFor(c, mark, colouring);
  if (ui.display().colour_display) {
    g.SetFillStyle(gfx::kSolidFill, fill.colour);
  } else {
    g.SetFillStyle(fill.pattern, DrawColorFor(fill.colour, false));
  }
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(ui, gfx::kLightGray);
  // Both corners belong to the bar, hence the - 1 for a face of 40 x 35 pixels; AnimateBox saves
  // the same rectangle.
  g.Bar3D(x, y, x + kBoxFaceWidth - 1, y + kBoxFaceHeight - 1, kBoxDepth, true);

  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Bottom);
  g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 5);
  SetDrawColor(ui, gfx::kWhite);
  g.OutTextXY(x + 22, y - 5, IntText(c));
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 4);
  SetDrawColor(ui, gfx::kYellow);
  g.OutTextXY(x + 21, y + 29, IntText(boxes[c].value));

  // Comes after the value is written, since the animation saves and restores the finished face,
  // and before the viewport changes, since x and y are relative to it.
  if (mark == 1 || mark == 2) AnimateBox(ui, c, x, y);
  SetFullScreenViewport(ui);
  ShowMouse(ui);
}

void DrawAllBoxes(Ui& ui, const BoxPopulation& boxes, int colouring) {
  for (int c = 1; c <= kBoxCount; ++c) DrawBox(ui, boxes, c, 0, colouring);
}

Rect ResultsPanel(Ui& ui) {
  const Rect area = Area(ui, kUpperHalf);
  return Rect{area.x2 - ui.display().screen_x_offset - 210, area.y1 + 10,
              area.x2 - ui.display().screen_x_offset - 10, area.y2 - 10};
}

void DrawResultsPanel(Ui& ui, std::span<const std::string_view> lines) {
  gfx::Graphics& g = ui.g;
  const Rect panel = ResultsPanel(ui);
  HideMouse(ui);
  SetFullScreenViewport(ui);
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  if (ui.display().colour_display) {
    g.SetFillStyle(gfx::kSolidFill, gfx::kGreen);
  } else {
    g.SetFillStyle(gfx::kEmptyFill, gfx::kBlack);
  }
  SetDrawColor(ui, gfx::kWhite);
  // With depth 0 and no top, Bar3D gives a flat filled rectangle outlined in the drawing colour.
  g.Bar3D(panel.x1, panel.y1, panel.x2, panel.y2, 0, false);
  ShowMouse(ui);
  for (size_t i = 0; i < lines.size(); ++i) WritePanelLine(ui, static_cast<int>(i) + 1, lines[i]);
}

void WritePanelLine(Ui& ui, int line, std::string_view text) {
  gfx::Graphics& g = ui.g;
  const Rect panel = ResultsPanel(ui);
  HideMouse(ui);
  SetFullScreenViewport(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kWhite);
  g.OutTextXY(panel.x1 + 5, panel.y1 + kRowPitch * line, text);
  ShowMouse(ui);
}

std::string ResultRowText(int k, int box, int value) {
  return " " + IntTextPadded(k) + "       " + IntTextPadded(box) + "       " + IntTextPadded(value);
}

void WriteCalculatedResults(Ui& ui, int population_avg, int sample_avg) {
  int line = kFirstCalculatedLine;
  WritePanelLine(ui, line++, kCalculatedResultsTitle);
  WritePanelLine(ui, line++, kCalculatedResultsRule);
  WritePanelLine(ui, line++, std::string(kPopulationAvgLabel) + IntTextPadded(population_avg));
  WritePanelLine(ui, line++, std::string(kSampleAverageLabel) + IntTextPadded(sample_avg));
  // Taken from the whole-number averages: with 43.75 cut to 43 and a sample average of 44 it shows
  // 1, not 0.25.
  WritePanelLine(
      ui, line,
      std::string(kAbsoluteDiffLabel) + IntTextPadded(std::abs(population_avg - sample_avg)));
}

}  // namespace morv
