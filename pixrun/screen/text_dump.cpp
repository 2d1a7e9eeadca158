/*
 * Reads the page on show cell by cell, turns each code into UTF-8 and joins the rows into one
 * string, which can also go to a file.
 */
#include "pixrun/screen/text_dump.h"

#include <fstream>

#include "pixrun/screen/cp437.h"

namespace pixrun {

std::string TextDump(const Machine& machine) {
  const VideoModeInfo& info = machine.video().ModeInfo();
  std::string out;
  for (uint8_t row = 0; row < info.rows; ++row) {
    std::string line;
    for (uint8_t column = 0; column < info.columns; ++column) {
      uint8_t code = machine.video().CellAt(machine.video().ActivePage(), column, row).character;
      AppendUtf8(line, Cp437ToUnicode(code));
    }
    size_t end = line.find_last_not_of(' ');
    // An all-blank row becomes an empty line.
    line.resize(end == std::string::npos ? 0 : end + 1);
    out += line;
    out += '\n';
  }
  return out;
}

bool WriteTextDump(const Machine& machine, const std::string& path) {
  // Binary keeps "\n" from becoming CR LF on Windows.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << TextDump(machine);
  // Flushed first, so a failed buffered write is noticed.
  return bool(file.flush());
}

}  // namespace pixrun
