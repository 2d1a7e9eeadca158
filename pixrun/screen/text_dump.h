// The text screen as UTF-8: the page on show of the current mode, one line per screen
// row, trailing blanks dropped, each line ending in "\n". In the CGA graphics modes the
// characters are read back from their pixels as the BIOS does (a cell that shows no glyph
// is a blank); the EGA graphics modes give empty rows.
#pragma once

#include <string>

#include "pixrun/machine/machine.h"

namespace pixrun {

std::string TextDump(const Machine& machine);
// Writes TextDump to `path`; false when the file cannot be written.
bool WriteTextDump(const Machine& machine, const std::string& path);

}  // namespace pixrun
