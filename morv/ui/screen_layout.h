// The fixed screen layout every morv screen is drawn on: five areas, the active-area
// frame, the area boxes, the colour rules for colour and monochrome displays, the one
// saved copy of the drawing settings, and the conventions for titles and help lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "morv/base/rect.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

// Screen areas 1 to 5: upper left, upper right, lower left (menu box), lower right
// (descriptions and help lines), and the whole upper half.
enum ScreenArea : int {
  kUpperLeft = 1,
  kUpperRight = 2,
  kMenuArea = 3,
  kHelpArea = 4,
  kUpperHalf = 5
};

// The rectangle of area k (1..5) on a screen widened by x_offset pixels (0 on 640-pixel
// screens, 39 on the Hercules screen). Areas outside 1..5 give area 5.
Rect AreaBoundsFor(int k, int x_offset);

// The pitch of the rows of text in the boxes (menu items, help-line rows, form rows,
// panel lines): 11 pixels, the 8 x 8 font with 3 pixels between rows.
inline constexpr int kRowPitch = 11;

// The rectangle of area k (1..5) with the program's ScreenXOffset.
Rect Area(Ui& ui, int k);
// The viewport most toolkit drawing starts from: the whole screen, clipping on.
void SetFullScreenViewport(Ui& ui);
// Moves the 3-pixel active frame (colour 11) from ActiveArea to area k.
void HighlightArea(Ui& ui, int k);
// Draws the box of area k: colour 1 fill with a colour 14 outline on colour displays,
// black with a white outline on monochrome ones, inset 4 pixels from the area.
void DrawAreaBox(Ui& ui, int k);

// ---- Colour rules: drawing code is written for colour and mapped here for monochrome.
int DrawColorFor(int c, bool colour_display);  // 15 for any c != 0 on monochrome
int BackColorFor(int c, bool colour_display);  // always 0 on monochrome
void SetDrawColor(Ui& ui, int c);
void SetBackColor(Ui& ui, int c);
// The fill colour of the area boxes, used to erase on them: 1, or 0 on monochrome.
int AreaFillColor(Ui& ui);

// ---- Drawing settings. A DrawState is a full copy; the one shared slot is used by
// SaveDrawState/RestoreDrawState (a routine that saves must restore before anything it
// calls saves again). Boxes keep private copies with CaptureDrawState/ApplyDrawState.
struct DrawState {
  int color = 15;
  gfx::ViewPort viewport;
  gfx::FillSettings fill;
  gfx::LineSettings line;
  gfx::TextSettings text;
};
DrawState CaptureDrawState(Ui& ui);
void ApplyDrawState(Ui& ui, const DrawState& state);  // the colour last, through SetDrawColor
void SaveDrawState(Ui& ui);
void RestoreDrawState(Ui& ui);

// ---- Building a screen out of sight: draws on page 0 while page 1 is shown, clears it
// and draws the white screen border, runs draw_areas, then shows page 0, clears page 1
// and goes on drawing on page 0. The mouse cursor is hidden throughout.
void BuildScreen(Ui& ui, const std::function<void()>& draw_areas);

// ---- Titles and help lines in the area boxes (colour 14 unless said otherwise).
// A screen title in the Small font size 5, centred on area k, its bottom 21 pixels above
// the area's bottom edge; the key line under it ("AltX Quit", "AltX Quit  AltM Main")
// with its bottom 10 pixels above the edge, 2 pixels right of centre. An empty key line
// is not drawn.
void DrawScreenTitle(Ui& ui, int k, std::string_view title, std::string_view key_line);
inline constexpr std::string_view kMainKeyLine = "AltX Quit";
inline constexpr std::string_view kSubsystemKeyLine = "AltX Quit  AltM Main";
// Two help lines in area 4, default font, centred on points 20 and 10 pixels above the
// area's bottom edge.
void DrawHelpLines(Ui& ui, std::string_view upper, std::string_view lower);
inline constexpr std::string_view kHelpLineHighlight =
    "Use arrow keys or mouse to highlight your selection.";
inline constexpr std::string_view kHelpLineSelect = "Then use enter key or mouse button to select.";
// The two standard help lines above.
void DrawStandardHelpLines(Ui& ui);
// A menu item's two description lines in area 4, in place of the previous ones: colour
// 11, on y = area top + 30 and + 40, centred on the area or from its left + 20.
void DrawItemDescription(Ui& ui, std::string_view line1, std::string_view line2, bool centred);
// A key hint near the top of area 4 ("F6 Update Changes.     Esc Return to Menu Box."),
// default font, colour 11, centred on help-line row 1..6 of area 4 (the rows HotSpotRect
// 3..8 make clickable), that is on y = area top + 11 * row.
void DrawKeyHint(Ui& ui, std::string_view text, int row = 1);

}  // namespace morv
