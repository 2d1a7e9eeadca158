// The subsystem table: the entries the main loop calls, one per main-menu choice. Each
// returns when the user leaves it: with leave_subsystem set to go back to the main menu,
// or with quit_program set to end the program. The three teaching subsystems are entered
// after their welcome screen, with menu_kind set to their number; the setup menu is
// entered from the main screen and redraws what it changed before it returns. An entry
// carries the parts its subsystem works on; tests put their own in.
#pragma once

#include <array>
#include <functional>

namespace morv {

class Session;

using SubsystemEntry = std::function<void()>;
inline constexpr int kMainMenuChoices = 4;
// The entry of main-menu item k at index k - 1; an empty entry does nothing.
using SubsystemTable = std::array<SubsystemEntry, kMainMenuChoices>;

// The program's subsystems, items 1..4, on the session's parts and its toolkit context
// (the session, its machine attached, is kept alive by the caller while the table is used).
SubsystemTable MainMenuSubsystems(Session& session);

}  // namespace morv
