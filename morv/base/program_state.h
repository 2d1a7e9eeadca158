// The program state every morv layer reads: the start-up settings, the setup record,
// the display kind and the program's random generator. (The menu
// state, the loop flags, the keyboard state and the print hook are the toolkit's:
// morv/ui/menu_state.h.)
//
// The session (and each test) owns one ProgramState and hands it down.
#pragma once

#include <cstdint>
#include <string>

#include "morv/base/random.h"
#include "morv/base/setup_record.h"

namespace morv {

// What the display is and how the layout sits on it. Set while morv starts.
struct DisplayState {
  // True when the colour rules apply; false on a monochrome display or with "/M".
  bool colour_display = true;
  // Widening of the 640-pixel layout on wider screens: (largest x - 640) / 2, so 0 on
  // EGA/VGA and 39 on the 720-pixel Hercules screen.
  int16_t screen_x_offset = 0;
  // The screen area that carries the active frame; 5 (the upper half) at program start.
  int active_area = 5;
};

struct ProgramState {
  // Directory of the database files and of the writability test; keeps its case and
  // ends with the path separator.
  std::string work_dir;
  // The program file's name without directory and extension, upper-cased, with the dot:
  // "MORV." for a program file morv or MORV.EXE. The program's files are named after it.
  std::string program_base_name = "MORV.";
  // ProgramBaseName + "CFG", with the setup directory in front when one was given.
  std::string setup_file_name = "MORV.CFG";
  // Set by "/RP1": the database's first population may be deleted.
  bool allow_remove_population1 = false;

  // The settings in force for this run (read from the setup file, then the switches).
  SetupRecord setup;
  DisplayState display;
  // The program's one generator of whole numbers, for everything in morv that draws at
  // random (the welcome tunes, the samples of the teaching screens), seeded with ProgramSeed
  // (morv/dos/program_seed.h).
  UniformRandom random;
};

}  // namespace morv
