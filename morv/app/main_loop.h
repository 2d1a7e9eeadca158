// The program loop: the main screen's menu box, polled for keys and the mouse in turn,
// calls one subsystem entry per choice and rebuilds the main screen when it returns.
#pragma once

#include <array>

#include "morv/app/subsystem_stubs.h"
#include "morv/base/subsystems.h"
#include "morv/design/sample_design.h"

namespace morv {

// The entry each of main-menu items 1..4 calls (tests put their own in).
inline SubsystemTable MainMenuEntries = {RunSampleDesign, RunSimpleSample, RunDatabase,
                                         RunSetupMenu};

// Runs until the user confirms quitting (QuitProgram), then returns.
void RunMainLoop();

// Carries out main-menu choice 1..4 (6 stands for a click on the quit strip; other
// numbers do nothing).
void CarryOutMainChoice(int item);

}  // namespace morv
