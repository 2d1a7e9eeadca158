// The main screen: the menu box of the four main choices in area 3, the description of
// the highlighted choice and the help lines in area 4, and the title block with the
// program's name, version and credits in area 5.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "morv/ui/ui.h"

namespace morv {

inline constexpr int kMainItems = 4;
inline constexpr int kMainItemTextLines = 4;

// The four description lines of main-menu item 1..4; empty for other items.
std::span<const std::string_view> MainItemText(int item);

// Lines 3 to 18 of the credits list (line 1 is the name, line 2 the version), as the
// title block writes them.
inline constexpr int kFirstCreditsLine = 3;
inline constexpr int kLastCreditsLine = 18;
// Credits line 3..18; empty outside that range.
std::string_view CreditsLine(int line);

// Writes the description of main-menu item `item` into area 4 (the main menu's
// DescribeItem).
void DescribeMainItem(Ui& ui, int item);
// The title block in area 5.
void DrawTitleBlock(Ui& ui);

// Builds the main screen out of sight, shows it, and highlights marker_item (which, with
// current_item different from it, draws its highlight, description and note).
void DrawMainScreen(Ui& ui);

}  // namespace morv
