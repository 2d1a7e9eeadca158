// The program loop: the main screen's menu box, polled for keys and the mouse in turn,
// calls one subsystem entry per choice and rebuilds the main screen when it returns.
#pragma once

#include "morv/app/subsystems.h"
#include "morv/ui/ui.h"

namespace morv {

// Runs until the user confirms quitting (quit_program), then returns.
void RunMainLoop(Ui& ui, const SubsystemTable& subsystems);

// Carries out main-menu choice 1..4 through its entry of `subsystems` (6 stands for a
// click on the quit strip; other numbers do nothing).
void CarryOutMainChoice(Ui& ui, const SubsystemTable& subsystems, int item);

}  // namespace morv
