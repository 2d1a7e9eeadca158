/*
 * Draws the main menu's screen from fixed text tables and the menu state kept in Ui.
 * DrawMainScreen passes the drawing of the areas to BuildScreen, then has the marked item
 * highlighted, with DescribeMainItem as the callback that writes its text. The caller must set
 * marker_item, and a current_item that differs from it, beforehand. Text is looked up through
 * bounds-checked functions, so a number out of range draws nothing.
 */
#include "morv/app/main_screen.h"

#include "morv/app/help_screens.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

using ItemText = std::array<std::string_view, kMainItemTextLines>;
// Item n is at index n - 1. Item 4 is padded with empty strings, so each item yields four lines.
constexpr std::array<ItemText, kMainItems> kMainItemText = {{
    {"1. Shows how five types of probability samples are",
     "   selected and illustrates the generation of a",
     "   sampling distribution of sample means for simple", "   random sampling."},
    {"2. Conducts a wide variety of quick, simple sampling",
     "   experiments on sample means, using a small",
     "   artificial population, of twelve or fewer cases",
     "   with data values between 36 and 60."},
    {"3. Conducts and saves univariate experiments on",
     "   sample means, for simple random and systematic",
     "   samples, of populations with 49,000 or fewer", "   cases."},
    {"4. Configures program for sound, printer and", "   numeric formats.", "", ""},
}};

// Credits lines 3 to 18. Lines 4, 6 and 16 are the program's fixed ones; the others
// name the authors and the grant, or stay empty.
constexpr std::array<std::string_view, kLastCreditsLine - kFirstCreditsLine + 1> kCredits = {
    "",                                       // 3
    "Models of Random Variation in Samples",  // 4: the full title
    "",                                       // 5
    "Design & Concept by:",                   // 6
    "The MORV Team",                          // 7
    "",                                       // 8
    "Sampling Error Teaching Project",        // 9
    "Department of Statistics Education",     // 10
    "Open School of Social Sciences",         // 11
    "",                                       // 12
    "",                                       // 13
    "A Teaching Package for Students",        // 14
    "",                                       // 15
    "Written Under a Grant From:",            // 16
    "A Teaching Development Grant",           // 17
    "for Statistics Education",               // 18
};

// HighlightArea takes the frame off the area last recorded as active, so it comes after the boxes
// it works on have been drawn.
void DrawMainAreas(Ui& ui) {
  DrawAreaBox(ui, kMenuArea);
  DrawScreenTitle(ui, kMenuArea, "MAIN MENU", kMainKeyLine);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  DrawAreaBox(ui, kUpperHalf);
  HighlightArea(ui, kMenuArea);
  DrawMenuBox(ui);
  DrawTitleBlock(ui);
}

}  // namespace

// The span points into the constant table, so it stays valid after the call.
std::span<const std::string_view> MainItemText(int item) {
  if (item < 1 || item > kMainItems) return {};
  return kMainItemText[item - 1];
}

std::string_view CreditsLine(int line) {
  if (line < kFirstCreditsLine || line > kLastCreditsLine) return {};
  return kCredits[line - kFirstCreditsLine];
}

void DescribeMainItem(Ui& ui, int item) {
  gfx::Graphics& g = ui.g;
  SetFullScreenViewport(ui);
  const Rect area = Area(ui, kHelpArea);
  HideMouse(ui);
  g.SetFillStyle(gfx::kSolidFill, AreaFillColor(ui));
  // Clears the previous item's text, which may have been longer; for an item without text this is
  // all that shows.
  g.Bar(area.x1 + 20, area.y1 + 10, area.x2 - 5, area.y1 + 60);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kLightCyan);
  const std::span<const std::string_view> lines = MainItemText(item);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The baselines run from y1 + 30 to y1 + 60 for four lines, so the last one ends at the
    // cleared bar's lower edge.
    g.OutTextXY(area.x1 + 20, area.y1 + 30 + 10 * static_cast<int>(i), lines[i]);
  }
  ShowMouse(ui);
}

void DrawTitleBlock(Ui& ui) {
  gfx::Graphics& g = ui.g;
  const Rect area = Area(ui, kUpperHalf);
  g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  HideMouse(ui);
  SetDrawColor(ui, gfx::kYellow);
  // Coordinates are relative to the viewport, x on half the screen's width.
  const int x = g.GetMaxX() / 2;
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 5);
  g.OutTextXY(x, 5 + area.y1 + 10, "MORV");
  g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 4);
  g.OutTextXY(x, 5 + area.y1 + 39, kProgramVersion);
  g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 5);
  for (int line = kFirstCreditsLine; line <= kLastCreditsLine; ++line) {
    g.OutTextXY(x, area.y1 + kRowPitch * line + 13, CreditsLine(line));
  }
  ShowMouse(ui);
  // Without this, later drawing in screen coordinates would be shifted and clipped by the title
  // block's viewport.
  SetFullScreenViewport(ui);
}

// The highlight comes last because its description goes into area 4, whose box must already be
// there. After subsystem 2, for example, marker_item is 2 and current_item is 4, so item 2 is
// highlighted.
void DrawMainScreen(Ui& ui) {
  BuildScreen(ui, [&ui] { DrawMainAreas(ui); });
  HighlightMenuItem(ui, ui.menu().marker_item, DescribeMainItem);
}

}  // namespace morv
