/*
 * Paints the parts of a screen at absolute coordinates, taking area rectangles from a table
 * widened by the display's x offset. The painting routines select the full-screen viewport, hide
 * the mouse while they draw and show it again. They leave their line, fill, text and colour
 * settings behind, so a caller that needs its own captures them before and applies them after.
 * HighlightArea relies on the shared active_area to know which frame to erase.
 */
#include "morv/ui/screen_layout.h"

#include <array>

#include "morv/base/program_state.h"
#include "morv/ui/mouse.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

struct AreaTableEntry {
  int x, y, width, height;
};

// Left x, top y, width and height of areas 1 to 5 on the 640-pixel screen.
constexpr std::array<AreaTableEntry, 5> kAreaTable = {{
    {4, 4, 181, 235},
    {187, 4, 447, 235},
    {4, 240, 181, 102},
    {187, 240, 447, 102},
    {4, 4, 630, 235},
}};

// Area 4 text in the default font, centred on its point, in colour c.
void BeginHelpAreaText(Ui& ui, int c) {
  // Leaves the mouse hidden, so each caller must end with ShowMouse.
  SetFullScreenViewport(ui);
  HideMouse(ui);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(ui, c);
}

}  // namespace

void SetFullScreenViewport(Ui& ui) {
  ui.g.SetViewPort(0, 0, ui.g.GetMaxX(), ui.g.GetMaxY(), true);
}

Rect AreaBoundsFor(int k, int x_offset) {
  if (k < 1 || k > 5) k = kUpperHalf;
  const AreaTableEntry& e = kAreaTable[k - 1];
  // The right column moves right by the offset; every column widens by it, and area 5
  // (both columns) twice.
  const int left = (k == kUpperRight || k == kHelpArea) ? e.x + x_offset : e.x;
  // With an offset of 39, area 2 runs from 187 + 39 = 226 to 226 + 447 + 39 = 712, and area 5 from
  // 4 to 4 + 630 + 78 = 712, so their right edges still meet.
  int right = left + e.width + x_offset;
  if (k == kUpperHalf) right += x_offset;
  return Rect{left, e.y, right, e.y + e.height};
}

Rect Area(Ui& ui, int k) {
  return AreaBoundsFor(k, ui.display().screen_x_offset);
}

void HighlightArea(Ui& ui, int k) {
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  HideMouse(ui);
  // Colour 0 even on colour displays: the frame lies on the black gap around the boxes.
  const Rect old_area = Area(ui, ui.display().active_area);
  // The old frame goes first because neighbours overlap: at offset 0, area 1 ends at 185 and area
  // 2 starts at 187, so their 3-pixel lines share column 186 and a later erase would cut the new
  // frame.
  SetDrawColor(ui, gfx::kBlack);
  ui.g.Rectangle(old_area.x1, old_area.y1, old_area.x2, old_area.y2);
  const Rect area = Area(ui, k);
  SetDrawColor(ui, gfx::kLightCyan);
  ui.g.Rectangle(area.x1, area.y1, area.x2, area.y2);
  ShowMouse(ui);
  ui.display().active_area = k;
}

void DrawAreaBox(Ui& ui, int k) {
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, k);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  HideMouse(ui);
  if (ui.display().colour_display) {
    ui.g.SetFillStyle(gfx::kSolidFill, gfx::kBlue);
    SetDrawColor(ui, gfx::kYellow);
  } else {
    ui.g.SetFillStyle(gfx::kEmptyFill, gfx::kBlack);
    SetDrawColor(ui, gfx::kWhite);
  }
  // Depth 0 makes this a flat filled box outlined in the draw colour. The inset keeps it clear of
  // the active frame.
  ui.g.Bar3D(area.x1 + 4, area.y1 + 4, area.x2 - 4, area.y2 - 4, 0, false);
  ShowMouse(ui);
}

int DrawColorFor(int c, bool colour_display) {
  if (colour_display) return c;
  return c == gfx::kBlack ? gfx::kBlack : gfx::kWhite;
}

int BackColorFor(int c, bool colour_display) {
  return colour_display ? c : gfx::kBlack;
}

void SetDrawColor(Ui& ui, int c) {
  ui.g.SetColor(DrawColorFor(c, ui.display().colour_display));
}

void SetBackColor(Ui& ui, int c) {
  ui.g.SetBkColor(BackColorFor(c, ui.display().colour_display));
}

int AreaFillColor(Ui& ui) {
  return ui.display().colour_display ? gfx::kBlue : gfx::kBlack;
}

DrawState CaptureDrawState(Ui& ui) {
  // The background colour and the pages are not part of the copy.
  DrawState s;
  s.color = ui.g.GetColor();
  s.viewport = ui.g.GetViewSettings();
  s.fill = ui.g.GetFillSettings();
  s.line = ui.g.GetLineSettings();
  s.text = ui.g.GetTextSettings();
  return s;
}

void ApplyDrawState(Ui& ui, const DrawState& s) {
  ui.g.SetViewPort(s.viewport.x1, s.viewport.y1, s.viewport.x2, s.viewport.y2, s.viewport.clip);
  // A user pattern needs its own bits back, which SetFillStyle cannot carry.
  if (s.fill.pattern == gfx::kUserFill) {
    ui.g.SetFillPattern(s.fill.user_pattern, s.fill.color);
  } else {
    ui.g.SetFillStyle(s.fill.pattern, s.fill.color);
  }
  ui.g.SetLineStyle(s.line.style, s.line.pattern, s.line.thickness);
  ui.g.SetTextJustify(s.text.horiz, s.text.vert);
  ui.g.SetTextStyle(s.text.font, s.text.direction, s.text.size);
  // Size 0 stands for user-set scaling, so the factors must be restored as well.
  if (s.text.size == 0) {
    ui.g.SetUserCharSize(s.text.mult_x, s.text.div_x, s.text.mult_y, s.text.div_y);
  }
  // Mapping twice is harmless: on monochrome a captured 15 stays 15 and 0 stays 0.
  SetDrawColor(ui, s.color);
}

void SaveDrawState(Ui& ui) {
  ui.toolkit.saved_draw_state = CaptureDrawState(ui);
}

void RestoreDrawState(Ui& ui) {
  ApplyDrawState(ui, ui.toolkit.saved_draw_state);
}

void BuildScreen(Ui& ui, const std::function<void()>& draw_areas) {
  // Hides are counted, so the hide and show pairs inside draw_areas nest within this one and the
  // cursor stays off until the end.
  HideMouse(ui);
  // Page 1 (normally the welcome screen just shown) stays on view while page 0 is built.
  ui.g.SetVisualPage(1);
  ui.g.SetActivePage(0);
  SetFullScreenViewport(ui);
  ui.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  SetDrawColor(ui, gfx::kWhite);
  ui.g.ClearViewPort();
  ui.g.Rectangle(0, 0, ui.g.GetMaxX(), ui.g.GetMaxY());

  // An empty std::function would throw if called.
  if (draw_areas) draw_areas();

  ui.g.SetVisualPage(0);
  SetBackColor(ui, gfx::kBlack);
  ui.g.SetActivePage(1);
  ui.g.ClearDevice();
  // Without this, later drawing would land on the page that is not shown.
  ui.g.SetActivePage(0);
  ShowMouse(ui);
}

void DrawScreenTitle(Ui& ui, int k, std::string_view title, std::string_view key_line) {
  const Rect area = Area(ui, k);
  SetFullScreenViewport(ui);
  HideMouse(ui);
  ui.g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 5);
  ui.g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kYellow);
  const int centre_x = (area.x1 + area.x2) / 2;
  // Area 5 ends at y 239, which puts the title's bottom at 218 and the key line's at 229.
  ui.g.OutTextXY(centre_x, area.y2 - 21, title);
  if (!key_line.empty()) ui.g.OutTextXY(centre_x + 2, area.y2 - 10, key_line);
  ShowMouse(ui);
}

void DrawHelpLines(Ui& ui, std::string_view upper, std::string_view lower) {
  BeginHelpAreaText(ui, gfx::kYellow);
  const Rect area = Area(ui, kHelpArea);
  const int centre_x = (area.x1 + area.x2) / 2;
  ui.g.OutTextXY(centre_x, area.y2 - 20, upper);
  ui.g.OutTextXY(centre_x, area.y2 - 10, lower);
  ShowMouse(ui);
}

void DrawStandardHelpLines(Ui& ui) {
  DrawHelpLines(ui, kHelpLineHighlight, kHelpLineSelect);
}

void DrawKeyHint(Ui& ui, std::string_view text, int row) {
  BeginHelpAreaText(ui, gfx::kLightCyan);
  const Rect area = Area(ui, kHelpArea);
  // Area 4 starts at y 240, so row 1 is centred on 251 and row 6 on 306.
  ui.g.OutTextXY((area.x1 + area.x2) / 2, area.y1 + kRowPitch * row, text);
  ShowMouse(ui);
}

void DrawItemDescription(Ui& ui, std::string_view line1, std::string_view line2, bool centred) {
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, kHelpArea);
  HideMouse(ui);
  ui.g.SetFillStyle(gfx::kSolidFill, AreaFillColor(ui));
  // Wipes y 260 to 290, enough for the two 8-pixel lines centred on 270 and 280, and stays inside
  // the box outline.
  ui.g.Bar(area.x1 + 15, area.y1 + 20, area.x2 - 5, area.y1 + 50);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(centred ? gfx::HJustify::Center : gfx::HJustify::Left, gfx::VJustify::Center);
  SetDrawColor(ui, gfx::kLightCyan);
  const int x = centred ? area.x1 + (area.x2 - area.x1) / 2 : area.x1 + 20;
  ui.g.OutTextXY(x, area.y1 + 30, line1);
  ui.g.OutTextXY(x, area.y1 + 40, line2);
  ShowMouse(ui);
}

}  // namespace morv
