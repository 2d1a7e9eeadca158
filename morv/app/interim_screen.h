// What morv does after start-up until the main menu is written: the cleared graphics
// screen, ended with Esc or by closing the window.
#pragma once

namespace morv {

// Shows the cleared screen with the mouse cursor and returns when Esc is pressed.
// Closing the window (or the end of a script) ends the program through the host's
// close handler. The main menu loop takes this function's place.
void RunInterimScreenUntilEscape();

}  // namespace morv
