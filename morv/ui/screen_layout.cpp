#include "morv/ui/screen_layout.h"

#include <array>

#include "morv/base/program_state.h"
#include "morv/ui/mouse.h"
#include "morv/ui/toolkit_state.h"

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

gfx::Graphics& g() {
  return gfx::G();
}

// Area 4 text in the default font, centred on its point, in colour c.
void BeginHelpAreaText(int c) {
  SetFullScreenViewport();
  HideMouse();
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(c);
}

}  // namespace

void SetFullScreenViewport() {
  g().SetViewPort(0, 0, g().GetMaxX(), g().GetMaxY(), true);
}

Rect AreaBoundsFor(int k, int x_offset) {
  if (k < 1 || k > 5) k = kUpperHalf;
  const AreaTableEntry& e = kAreaTable[k - 1];
  // The right column moves right by the offset; every column widens by it, and area 5
  // (both columns) twice.
  const int left = (k == kUpperRight || k == kHelpArea) ? e.x + x_offset : e.x;
  int right = left + e.width + x_offset;
  if (k == kUpperHalf) right += x_offset;
  return Rect{left, e.y, right, e.y + e.height};
}

Rect Area(int k) {
  return AreaBoundsFor(k, Display().screen_x_offset);
}

void HighlightArea(int k) {
  SetFullScreenViewport();
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  HideMouse();
  // Colour 0 even on colour displays: the frame lies on the black gap around the boxes.
  const Rect old_area = Area(Display().active_area);
  SetDrawColor(gfx::kBlack);
  g().Rectangle(old_area.x1, old_area.y1, old_area.x2, old_area.y2);
  const Rect area = Area(k);
  SetDrawColor(gfx::kLightCyan);
  g().Rectangle(area.x1, area.y1, area.x2, area.y2);
  ShowMouse();
  Display().active_area = k;
}

void DrawAreaBox(int k) {
  SetFullScreenViewport();
  const Rect area = Area(k);
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  HideMouse();
  if (Display().colour_display) {
    g().SetFillStyle(gfx::kSolidFill, gfx::kBlue);
    SetDrawColor(gfx::kYellow);
  } else {
    g().SetFillStyle(gfx::kEmptyFill, gfx::kBlack);
    SetDrawColor(gfx::kWhite);
  }
  g().Bar3D(area.x1 + 4, area.y1 + 4, area.x2 - 4, area.y2 - 4, 0, false);
  ShowMouse();
}

int DrawColorFor(int c, bool colour_display) {
  if (colour_display) return c;
  return c == gfx::kBlack ? gfx::kBlack : gfx::kWhite;
}

int BackColorFor(int c, bool colour_display) {
  return colour_display ? c : gfx::kBlack;
}

void SetDrawColor(int c) {
  g().SetColor(DrawColorFor(c, Display().colour_display));
}

void SetBackColor(int c) {
  g().SetBkColor(BackColorFor(c, Display().colour_display));
}

int AreaFillColor() {
  return Display().colour_display ? gfx::kBlue : gfx::kBlack;
}

DrawState CaptureDrawState() {
  DrawState s;
  s.color = g().GetColor();
  s.viewport = g().GetViewSettings();
  s.fill = g().GetFillSettings();
  s.line = g().GetLineSettings();
  s.text = g().GetTextSettings();
  return s;
}

void ApplyDrawState(const DrawState& s) {
  g().SetViewPort(s.viewport.x1, s.viewport.y1, s.viewport.x2, s.viewport.y2, s.viewport.clip);
  if (s.fill.pattern == gfx::kUserFill) {
    g().SetFillPattern(s.fill.user_pattern, s.fill.color);
  } else {
    g().SetFillStyle(s.fill.pattern, s.fill.color);
  }
  g().SetLineStyle(s.line.style, s.line.pattern, s.line.thickness);
  g().SetTextJustify(s.text.horiz, s.text.vert);
  g().SetTextStyle(s.text.font, s.text.direction, s.text.size);
  if (s.text.size == 0) {
    g().SetUserCharSize(s.text.mult_x, s.text.div_x, s.text.mult_y, s.text.div_y);
  }
  SetDrawColor(s.color);
}

void SaveDrawState() {
  Toolkit().saved_draw_state = CaptureDrawState();
}

void RestoreDrawState() {
  ApplyDrawState(Toolkit().saved_draw_state);
}

void BuildScreen(const std::function<void()>& draw_areas) {
  HideMouse();
  // Page 1 (normally the welcome screen just shown) stays on view while page 0 is built.
  g().SetVisualPage(1);
  g().SetActivePage(0);
  SetFullScreenViewport();
  g().SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kThickWidth);
  SetDrawColor(gfx::kWhite);
  g().ClearViewPort();
  g().Rectangle(0, 0, g().GetMaxX(), g().GetMaxY());

  if (draw_areas) draw_areas();

  g().SetVisualPage(0);
  SetBackColor(gfx::kBlack);
  g().SetActivePage(1);
  g().ClearDevice();
  g().SetActivePage(0);
  ShowMouse();
}

void DrawScreenTitle(int k, std::string_view title, std::string_view key_line) {
  const Rect area = Area(k);
  SetFullScreenViewport();
  HideMouse();
  g().SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 5);
  g().SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Bottom);
  SetDrawColor(gfx::kYellow);
  const int centre_x = (area.x1 + area.x2) / 2;
  g().OutTextXY(centre_x, area.y2 - 21, title);
  if (!key_line.empty()) g().OutTextXY(centre_x + 2, area.y2 - 10, key_line);
  ShowMouse();
}

void DrawHelpLines(std::string_view upper, std::string_view lower) {
  BeginHelpAreaText(gfx::kYellow);
  const Rect area = Area(kHelpArea);
  const int centre_x = (area.x1 + area.x2) / 2;
  g().OutTextXY(centre_x, area.y2 - 20, upper);
  g().OutTextXY(centre_x, area.y2 - 10, lower);
  ShowMouse();
}

void DrawStandardHelpLines() {
  DrawHelpLines(kHelpLineHighlight, kHelpLineSelect);
}

void DrawKeyHint(std::string_view text, int row) {
  BeginHelpAreaText(gfx::kLightCyan);
  const Rect area = Area(kHelpArea);
  g().OutTextXY((area.x1 + area.x2) / 2, area.y1 + kRowPitch * row, text);
  ShowMouse();
}

void DrawItemDescription(std::string_view line1, std::string_view line2, bool centred) {
  SetFullScreenViewport();
  const Rect area = Area(kHelpArea);
  HideMouse();
  g().SetFillStyle(gfx::kSolidFill, AreaFillColor());
  g().Bar(area.x1 + 15, area.y1 + 20, area.x2 - 5, area.y1 + 50);
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(centred ? gfx::HJustify::Center : gfx::HJustify::Left, gfx::VJustify::Center);
  SetDrawColor(gfx::kLightCyan);
  const int x = centred ? area.x1 + (area.x2 - area.x1) / 2 : area.x1 + 20;
  g().OutTextXY(x, area.y1 + 30, line1);
  g().OutTextXY(x, area.y1 + 40, line2);
  ShowMouse();
}

}  // namespace morv
