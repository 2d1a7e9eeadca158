// A demonstration of the screen toolkit, for trying the layout, menu box and message
// boxes before the main menu exists: `morv --demo=toolkit`.
#pragma once

#include "morv/ui/ui.h"

namespace morv {

// Builds a screen of the five areas with a title, the main menu box and the help lines,
// and runs the menu loop: choosing an item shows a message, Esc and Alt-X ask to quit.
// Returns when the user has said yes to quitting.
void RunToolkitDemonstration(Ui& ui);

}  // namespace morv
