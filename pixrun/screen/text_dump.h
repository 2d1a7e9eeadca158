// The text screen as UTF-8: the page on show of the current text mode, one line per
// screen row, trailing blanks dropped, each line ending in "\n". In a graphics mode the
// rows are empty (graphics text is pixels, not characters).
#pragma once

#include <string>

#include "pixrun/machine/machine.h"

namespace pixrun {

std::string TextDump(const Machine& machine);
// Writes TextDump to `path`; false when the file cannot be written.
bool WriteTextDump(const Machine& machine, const std::string& path);

}  // namespace pixrun
