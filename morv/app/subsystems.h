// The entries the main loop calls, one per main-menu choice. Each returns when the user
// leaves it: with LeaveSubsystem set to go back to the main menu, or with QuitProgram set
// to end the program. The three teaching subsystems are entered after their welcome
// screen, with MenuKind set to their number; the setup menu is entered from the main
// screen and redraws what it changed before it returns.
#pragma once

namespace morv {

void RunSampleDesign();  // main-menu item 1: the sample-design tutorial
void RunSimpleSample();  // item 2: the simple-sample workbench
void RunDatabase();      // item 3: the population database and its experiments
void RunSetupMenu();     // item 4: music, sounds, printer and number format

}  // namespace morv
