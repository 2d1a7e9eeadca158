// The subsystem registry: the entries the main loop calls, one per main-menu choice.
// Each returns when the user leaves it: with LeaveSubsystem set to go back to the main
// menu, or with QuitProgram set to end the program. The three teaching subsystems are
// entered after their welcome screen, with MenuKind set to their number; the setup menu
// is entered from the main screen and redraws what it changed before it returns. The
// program fills the table with the subsystems it is built with; tests put their own in.
#pragma once

#include <array>

namespace morv {

using SubsystemEntry = void (*)();
inline constexpr int kMainMenuChoices = 4;
// The entry of main-menu item k at index k - 1; a null entry does nothing.
using SubsystemTable = std::array<SubsystemEntry, kMainMenuChoices>;

}  // namespace morv
