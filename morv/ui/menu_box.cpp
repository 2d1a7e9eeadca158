/*
 * Draws the numbered labels of the current menu kind and computes the rectangles that pointing and
 * clicking are tested against. Drawing and rectangles both start from the menu area and kRowPitch,
 * which keeps them lined up. DrawMenuBox paints the plain list; HighlightMenuItem and MarkMenuItem
 * then repaint just the items that change, reading current_item and marker_item to know what to
 * undo. Those two fields must therefore match what is on the screen.
 */
#include "morv/ui/menu_box.h"

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/sound/music.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

constexpr std::array<std::string_view, 4> kMainLabels = {"SAMPLE DESIGN", "SIMPLE SAMPLE",
                                                         "UNIVARIATE   ", "SETUP        "};
constexpr std::array<std::string_view, 6> kDesignLabels = {"Simple Random ", "Systematic    ",
                                                           "Replicated    ", "Stratified    ",
                                                           "Thin Zone     ", "Sampling Dist."};
constexpr std::array<std::string_view, 8> kWorkbenchLabels = {
    "Parameters ", "Frequencies", "Histograms ", "Icharts    ",
    "Variables  ", "Data       ", "Experiments", "Print      "};
constexpr std::array<std::string_view, 4> kUnivariateLabels = {"Population ", "Variables  ",
                                                               "Experiments", "Print      "};

// Full-screen viewport, 1-pixel lines, default font size 1, text left and bottom: the
// settings every redraw of a single item starts from.
void ItemDrawingSettings(Ui& ui) {
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
}

std::string_view LabelOf(Ui& ui, int item) {
  const std::span<const std::string_view> labels = MenuLabels(ui.menu().menu_kind);
  if (item < 1 || item > static_cast<int>(labels.size())) return {};
  return labels[item - 1];
}

// Outlines item i's rectangle in frame_colour and writes its label in label_colour.
// Items outside the box (CurrentItem left over from another box) are not drawn.
void DrawItem(Ui& ui, int i, int frame_colour, int label_colour) {
  if (i < 1 || i > MenuItemCount(ui.menu().menu_kind)) return;
  const Rect item = MenuItemRect(ui, i);
  const Rect area = Area(ui, kMenuArea);
  SetDrawColor(ui, frame_colour);
  ui.g.Rectangle(item.x1, item.y1, item.x2, item.y2);
  SetDrawColor(ui, label_colour);
  // This is the spot where DrawMenuBox wrote the label: its viewport starts 5 pixels inside the
  // area, so its x of 45 is area.x1 + 50 here and its y gains the same 5. A mismatch would leave a
  // second, shifted text.
  ui.g.OutTextXY(area.x1 + 50, area.y1 + kRowPitch * i + 5, LabelOf(ui, i));
}

// Three circles of radius 1, 2 and 3 make the dot; without growing they run from 3 down to 1,
// which erases it when drawn in the fill colour.
void DrawMarker(Ui& ui, int i, int colour, bool growing) {
  SetDrawColor(ui, colour);
  const Rect area = Area(ui, kMenuArea);
  const int x = area.x1 + 15;
  const int y = area.y1 + kRowPitch * i;
  for (int step = 0; step < 3; ++step) ui.g.Circle(x, y, growing ? 1 + step : 3 - step);
}

}  // namespace

std::span<const std::string_view> MenuLabels(int kind) {
  switch (kind) {
    case 0:
      return kMainLabels;
    case 1:
      return kDesignLabels;
    case 2:
      return kWorkbenchLabels;
    case 3:
      return kUnivariateLabels;
    default:
      return {};
  }
}

int MenuItemCount(int kind) {
  return static_cast<int>(MenuLabels(kind).size());
}

Rect MenuItemRect(Ui& ui, int i) {
  const Rect area = Area(ui, kMenuArea);
  const int x1 = area.x1 + 20;
  const int x2 = x1 + (ui.menu().menu_kind == 0 || ui.menu().menu_kind == 1 ? 140 : 130);
  // The rectangle reaches 5 above and 5 below the row's y, so its bottom edge is the y of
  // DrawItem's bottom-justified label.
  const int y1 = area.y1 + kRowPitch * i - 5;
  return Rect{x1, y1, x2, y1 + 10};
}

Rect HotSpotRect(Ui& ui, int n) {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  if (n == kQuitHotSpot) {
    const Rect area = Area(ui, kMenuArea);
    x1 = area.x1;
    // The two halves leave out the middle column: for an area from x 0 to 200 this one ends at 99
    // and the other starts at 101.
    x2 = area.x1 + (area.x2 - area.x1) / 2 - 1;
    y1 = area.y2 - 25;
    y2 = area.y2 - 9;
  } else if (n == kMainMenuHotSpot) {
    const Rect area = Area(ui, kMenuArea);
    x1 = area.x1 + (area.x2 - area.x1) / 2 + 1;
    x2 = area.x2;
    y1 = area.y2 - 24;
    y2 = area.y2 - 8;
  } else {
    const Rect area = Area(ui, kHelpArea);
    x1 = area.x1 + 10;
    x2 = area.x1 + 210;
    // Help row 1 is n = 3. With rows 11 apart it spans y 5 to 16 below the area's top, and row 2
    // spans 16 to 27.
    y1 = area.y1 + kRowPitch * n - 28;
    y2 = y1 + 11;
  }
  return Rect{x1, y1, x2, y2};
}

Rect MainQuitStripRect(Ui& ui) {
  const Rect area = Area(ui, kMenuArea);
  return Rect{area.x1, area.y2 - 25, area.x2, area.y2 - 9};
}

void DrawMenuBox(Ui& ui) {
  const Rect area = Area(ui, kMenuArea);
  ui.g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  HideMouse(ui);
  const std::span<const std::string_view> labels = MenuLabels(ui.menu().menu_kind);
  const int n = static_cast<int>(labels.size());
  SetDrawColor(ui, gfx::kLightRed);
  for (int i = 1; i <= n; ++i) ui.g.OutTextXY(10, kRowPitch * i, IntTextPadded(i) + ".");
  SetDrawColor(ui, gfx::kYellow);
  for (int i = 1; i <= n; ++i) ui.g.OutTextXY(45, kRowPitch * i, labels[i - 1]);
  ShowMouse(ui);
}

void DrawMenuItem(Ui& ui) {
  ItemDrawingSettings(ui);
  HideMouse(ui);
  // The frame is erased by painting it in the fill colour. current_item stays as it is, so
  // HighlightMenuItem for this same item returns early and does not bring the frame back.
  DrawItem(ui, ui.menu().current_item, AreaFillColor(ui), gfx::kYellow);
  ShowMouse(ui);
}

void MarkMenuItem(Ui& ui, int i) {
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  HideMouse(ui);
  // The old marker is erased first, so marking the item that already has it ends with the marker
  // drawn, not blank.
  DrawMarker(ui, ui.menu().marker_item, AreaFillColor(ui), false);
  DrawMarker(ui, i, 15, true);
  ShowMouse(ui);
  ui.menu().marker_item = static_cast<uint8_t>(i);
}

void HighlightMenuItem(Ui& ui, int n, const DescribeItem& describe) {
  if (n == ui.menu().current_item) return;
  ItemDrawingSettings(ui);
  HideMouse(ui);
  DrawItem(ui, ui.menu().current_item, AreaFillColor(ui), gfx::kYellow);
  DrawItem(ui, n, gfx::kLightRed, gfx::kLightCyan);
  // describe may change the viewport and text settings, so they are set again after it. While it
  // runs the mouse is hidden and current_item still holds the old item.
  if (describe) {
    describe(ui, n);
    ItemDrawingSettings(ui);
  }
  ui.menu().current_item = static_cast<uint8_t>(n);
  ShowMouse(ui);
  if (n >= 0 && n < static_cast<int>(kMenuNotes.size()))
    PlayMenuNote(ui.host, ui.setup(), kMenuNotes[n]);
}

}  // namespace morv
