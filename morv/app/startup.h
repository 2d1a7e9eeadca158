// The start-up procedure: help screens, directories, the setup file, the writability
// test, the exit handler, graphics, the display kind, the switches, the mouse and the
// save-under buffers.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/platform.h"
#include "morv/app/session.h"
#include "morv/store/huge_array.h"
#include "morv/ui/ui.h"

namespace morv {

// Everything before graphics (help and credits, work directory, setup file name and
// record, writability test), into `program`. Lines go to `console`. Returns the exit
// code when the program is to stop here.
std::optional<int> PrepareStartUp(const host::CommandLine& command_line, std::ostream& console,
                                  ProgramState& program);

// Once the machine is attached, the units that end with the run, in their order: the
// mouse unit (whose exit handler so runs last), then step 7: from here on every end of
// the program gives the screen back (the session's teardown runs StartUpExitHandler on
// its parts, which pictures the screen before the mouse unit hides the cursor).
void StartUnitsOnTheMachine(Session& session);

// Graphics and what follows them, on the machine and parts of `ui`; the text mode the
// machine was in goes to `startup_text_mode`. Returns the exit code when the program
// cannot go on: a refused driver or font, or graphics that cannot start.
std::optional<int> StartGraphicsAndDevices(const host::CommandLine& command_line,
                                           std::ostream& console, Ui& ui,
                                           uint8_t& startup_text_mode);

// The exit handler of the start-up: gives the last picture to the host, closes graphics
// and returns to the text mode the machine was in when graphics started.
void StartUpExitHandler(Ui& ui, uint8_t startup_text_mode);

// Writes the settings in force (the run's and its heap's) as "Name=value" lines (for
// scripted checks of the start-up). False when the file cannot be written.
bool WriteStartUpSettings(Ui& ui, const HugeHeap& heap, const std::string& path);

}  // namespace morv
