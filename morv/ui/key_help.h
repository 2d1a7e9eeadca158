// Key help in area 4: up to six lines naming the keys of a screen ("Esc:   Return to
// Menu Box"), one per help-line row; a click on row r (hot spot 2 + r) stands for the key
// that row names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "morv/ui/menu_box.h"

namespace morv {

struct KeyHelpLine {
  std::string_view text;
  uint16_t key = 0;  // the key a click on the line stands for; 0 = none
};

// Writes the lines in the default font, colour 11, left-justified at area 4's left + 15
// on the baselines top + 16, 27, 38, 49, 60 and 71.
void DrawKeyHelpLines(Ui& ui, std::span<const KeyHelpLine> lines);

// The key of the help line under the point, 0 when no line with a key is there.
uint16_t KeyHelpKeyAt(Ui& ui, std::span<const KeyHelpLine> lines, int x, int y);

}  // namespace morv
