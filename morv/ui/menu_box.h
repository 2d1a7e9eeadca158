// The menu box in screen area 3: a numbered list of up to eight labels, one highlighted,
// with a round marker at the choice in effect; its item and hot-spot rectangles; and the
// menu notes played when an item gets the highlight.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include "morv/base/rect.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

// The box's state is the program state's MenuState (MenuKind, CurrentItem, MarkerItem).
inline constexpr int kMenuKinds = 4;
inline constexpr int kMaxMenuItems = 8;

// The labels of a MenuKind, blank-padded to the table's width; empty for unknown kinds.
std::span<const std::string_view> MenuLabels(int kind);
// The number of items of a MenuKind (4, 6, 8 and 4); 0 for unknown kinds.
int MenuItemCount(int kind);

// Menu notes in Hz, indexed 0..15 (a chromatic scale from 494 Hz); item i uses entry i.
inline constexpr std::array<uint16_t, 16> kMenuNotes = {494, 523, 554, 587, 622, 659,  698,  740,
                                                        784, 831, 880, 932, 988, 1040, 1103, 1176};

// The rectangle of item i of the box (130 pixels wide, 140 for MenuKind 0 and 1, 11
// high, 11 apart).
Rect MenuItemRect(Ui& ui, int i);
// The rectangle of hot spot n: 1 the left half of the strip under the box (Alt-X), 2 the
// right half (Alt-M), 3..8 help-line rows 1..6 of area 4.
Rect HotSpotRect(Ui& ui, int n);
// The whole strip under the main menu's box (25 to 9 pixels above area 3's bottom edge,
// where "MAIN MENU" and "AltX Quit" stand): a press there asks to quit on the main menu
// and in the setup menu.
Rect MainQuitStripRect(Ui& ui);
inline constexpr int kQuitHotSpot = 1;
inline constexpr int kMainMenuHotSpot = 2;
inline constexpr int kFirstHelpRowHotSpot = 3;
inline constexpr int kHelpRows = 6;

// Writes the numbered labels of the current MenuKind into area 3.
void DrawMenuBox(Ui& ui);
// Redraws CurrentItem without its highlight frame (the focus has left the menu box).
void DrawMenuItem(Ui& ui);
// Moves the round marker from MarkerItem to item i.
void MarkMenuItem(Ui& ui, int i);

// Draws the description of an item in area 4 of ui's screen (each screen has its own).
using DescribeItem = std::function<void(Ui& ui, int item)>;
// Moves the highlight from CurrentItem to item n: the old item loses its frame, the new
// one gets a colour 12 frame and a colour 11 label, describe(n) draws its description,
// CurrentItem becomes n, and with Music on the item's menu note sounds. Nothing happens
// when n is already CurrentItem.
void HighlightMenuItem(Ui& ui, int n, const DescribeItem& describe);

}  // namespace morv
