// The program state every morv layer reads: the start-up settings, the setup record,
// the display kind, the menu state, the loop flags, the keyboard state, the print hook,
// the subsystem table and the program's random generator.
//
// The program (and each test) owns one ProgramState and binds it for the run
// (ProgramStateBinding); State() and the accessors below return the bound one.
#pragma once

#include <cstdint>
#include <string>

#include "morv/base/binding.h"
#include "morv/base/random.h"
#include "morv/base/setup_record.h"
#include "morv/base/subsystems.h"

namespace morv {

// The screen a shared widget draws for: the menu-box number of each screen.
enum class Screen : uint8_t { Main = 0, SampleDesign = 1, Workbench = 2, Experiments = 3 };

// What the display is and how the layout sits on it. Set while morv starts.
struct DisplayState {
  // True when the colour rules apply; false on a monochrome display or with "/M".
  bool ColourDisplay = true;
  // Widening of the 640-pixel layout on wider screens: (largest x - 640) / 2, so 0 on
  // EGA/VGA and 39 on the 720-pixel Hercules screen.
  int16_t ScreenXOffset = 0;
  // The screen area that carries the active frame; 5 (the upper half) at program start.
  int ActiveArea = 5;
};

// The menu box's state.
struct MenuState {
  // Which label table the box shows: 0 main menu, 1 sample design, 2 simple-sample
  // workbench, 3 univariate experiments (the numbers of Screen).
  uint8_t MenuKind = 0;
  // The highlighted item (1-based). The main menu starts it at 2 so that its first
  // highlight of item 1 is drawn.
  uint8_t CurrentItem = 2;
  // The item the round marker stands at.
  uint8_t MarkerItem = 1;

  Screen screen() const { return static_cast<Screen>(MenuKind); }
};

// The loop-exit flags. Every menu loop tests them; ConfirmQuit and ConfirmMainMenu set
// them after asking, RequestClose without asking.
struct LoopFlags {
  bool QuitProgram = false;     // the user confirmed quitting: every loop ends
  bool LeaveMenu = false;       // the current menu loop is to end
  bool LeaveSubsystem = false;  // the current subsystem returns to the main menu
  // The window was closed or the script ended: no input comes any more, every loop and
  // every wait ends at once and nothing asks. The idle wait sets the three flags above
  // again for as long as the program runs, so a loop that cleared one still ends.
  bool CloseRequested = false;

  void RequestClose() { CloseRequested = QuitProgram = LeaveMenu = LeaveSubsystem = true; }
};

// What the keyboard reader keeps between polls.
struct KeyState {
  // The code of the last key PollKey read; 0 after a handled Alt-P.
  uint16_t LastKey = 0;
  // True while a yes/no box, a timed message, an entry box or a notice is open, or while
  // PollKey handles Alt-P: Alt-P then comes back as an ordinary key (325), which the
  // boxes ignore, so a print question never opens over another box.
  bool PrintBusy = false;
};

// What YES to "Confirm Printing" does. The printing unit installs the screen dump; until
// it does, the answer only closes the box.
using PrintScreenFunction = void (*)();

struct ProgramState {
  // Directory of the database files and of the writability test; keeps its case and
  // ends with the path separator.
  std::string WorkDir;
  // The program file's name without directory and extension, upper-cased, with the dot:
  // "MORV." for a program file morv or MORV.EXE. The program's files are named after it.
  std::string ProgramBaseName = "MORV.";
  // ProgramBaseName + "CFG", with the setup directory in front when one was given.
  std::string SetupFileName = "MORV.CFG";
  // Set by "/RP1": the database's first population may be deleted.
  bool AllowRemovePopulation1 = false;

  // The settings in force for this run (read from the setup file, then the switches).
  SetupRecord setup;
  DisplayState display;
  MenuState menu;
  LoopFlags loop;
  KeyState keys;
  PrintScreenFunction PrintScreenHandler = nullptr;
  // The entries of main-menu items 1..4; the program fills them in.
  SubsystemTable MainMenuEntries{};
  // The program's one generator of whole numbers, for everything in morv that draws at
  // random (the welcome tunes, the samples of the teaching screens); see SeedProgramRandom.
  UniformRandom random;
};

// The bound program state.
ProgramState& State();
ProgramState* BindProgramState(ProgramState* state);
using ProgramStateBinding = Binding<ProgramState, BindProgramState>;

// Short ways to the parts every screen reads.
inline DisplayState& Display() {
  return State().display;
}
inline MenuState& Menu() {
  return State().menu;
}
inline LoopFlags& Loop() {
  return State().loop;
}
inline KeyState& Keys() {
  return State().keys;
}

}  // namespace morv
