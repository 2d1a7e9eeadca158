// Stand-ins for the subsystems still to be written: each says so in a timed message and
// returns to the main menu.
#pragma once

namespace morv {

void RunSimpleSample();  // main-menu item 2: the simple-sample workbench

}  // namespace morv
