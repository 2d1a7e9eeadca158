// Start-up state that the whole program reads. Set once while morv starts (unless
// said otherwise) and unchanged for the rest of the run.
#pragma once

#include <cstdint>
#include <string>

namespace morv {

// Directory of the database files and of the writability test; keeps its case and
// ends with the path separator.
inline std::string WorkDir;
// The program file's name without directory and extension, upper-cased, with the dot:
// "MORV." for a program file morv or MORV.EXE. The program's files are named after it.
inline std::string ProgramBaseName = "MORV.";
// ProgramBaseName + "CFG", with the setup directory in front when one was given.
inline std::string SetupFileName = "MORV.CFG";
// True when the colour rules apply; false on a monochrome display or with "/M".
inline bool ColourDisplay = true;
// Widening of the 640-pixel layout on wider screens: (largest x - 640) / 2, so 0 on
// EGA/VGA and 39 on the 720-pixel Hercules screen.
inline int16_t ScreenXOffset = 0;
// Set by "/RP1": the database's first population may be deleted.
inline bool AllowRemovePopulation1 = false;

}  // namespace morv
