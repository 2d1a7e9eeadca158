// The setup menu, main-menu item 4: the five settings and "Update" as cells in area 4.
// Space (or Y/N, or a digit on the port) changes the highlighted setting in memory at
// once; "Update" writes the settings over the setup file.
#pragma once

#include <string>

#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

// Runs the setup menu until Esc, a press in area 3 or a YES to Alt-M or Alt-X, then gives
// area 4 back to the main menu with item 4 highlighted (unless the user quit). The cells
// are fields of `grid`.
void RunSetupMenu(Ui& ui, GridState& grid);

// The message when "Update" could not write the setup file: the file's name, shortened at
// the front with "..." when the whole would not fit a message box.
std::string SetupNotSavedText(const std::string& setup_file_name);

}  // namespace morv
