// The program loop: the main screen's menu box, polled for keys and the mouse in turn,
// calls one subsystem entry per choice and rebuilds the main screen when it returns.
#pragma once

namespace morv {

// Runs until the user confirms quitting (QuitProgram), then returns.
void RunMainLoop();

// Carries out main-menu choice 1..4 through the program state's MainMenuEntries (6
// stands for a click on the quit strip; other numbers do nothing).
void CarryOutMainChoice(int item);

}  // namespace morv
