// The explanation of a selection method: its short text in area 4 while the tutorial
// waits to start the selection, and its full page in area 5 (F6).
#pragma once

#include <string_view>

#include "morv/ui/ui.h"

namespace morv {

// Area 4's box, the method's six lines and the two help lines "Enter: Continue Sampling"
// and "Esc:   Return to Menu Box".
void ShowMethodText(Ui& ui, int method);
// Area 5's box (the boxes and the panel go) and the method's twenty lines. Methods 1..5.
void ShowMethodPage(Ui& ui, int method);

// A help line of area 4 in colour 11 at x = area left + 10, centred vertically on
// `above_bottom` pixels above the area's bottom edge (30, 20 or 10: the top, middle and
// bottom lines the mouse can click).
void WriteDesignHelpLine(Ui& ui, int above_bottom, std::string_view text);

}  // namespace morv
