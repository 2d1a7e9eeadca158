// The program's three loop-exit flags. Every menu loop tests them; ConfirmQuit and
// ConfirmMainMenu set them after asking.
#pragma once

namespace morv {

inline bool QuitProgram = false;     // the user confirmed quitting: every loop ends
inline bool LeaveMenu = false;       // the current menu loop is to end
inline bool LeaveSubsystem = false;  // the current subsystem returns to the main menu

}  // namespace morv
