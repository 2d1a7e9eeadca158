// The six cells of the setup menu, apart from the screen: their labels, the value text
// each shows for a setup record, and what a key typed on a cell does to the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "morv/base/setup_record.h"

namespace morv {

enum SetupCell : int {
  kMusicCell = 1,
  kSoundsCell = 2,
  kPrinterCell = 3,
  kPortCell = 4,
  kNumbersCell = 5,
  kUpdateCell = 6,
};
inline constexpr int kSetupCells = 6;

// The label written left of cell 1..5 ("Music  ", "Port   " ...); none for the others.
std::string_view SetupCellLabel(int cell);

// What cell 1..6 shows for the record: "YES"/"NO", "EPSON"/"LASERJET", "LPT1".."LPT3",
// "Fixed 0".."Fixed 4", "Generic", "Exponent", or "Update"; "*" for a stored value that
// names none of them.
std::string SetupValueText(const SetupRecord& record, int cell);

enum class SetupKeyResult {
  kChanged,  // the key changed the cell's setting: its value is to be redrawn
  kIgnored,  // a key of the cells that does nothing here ("Y" on "Port", "2" on "Music")
  kOther,    // not a key that changes a setting: the menu decides (moves, saves, beeps)
};

// Applies a value key to the setting of `cell`: Space steps it on (Music and Sounds
// toggle, Printer 1 -> 2 -> 1, Port 1 -> 2 -> 3 -> 1, Numbers 0 -> ... -> 6 -> 0; a stored
// value out of range steps to the first), "Y"/"N" set Music or Sounds, "1".."3" set the
// port. Space on "Update" is kOther.
SetupKeyResult ApplySetupKey(SetupRecord& record, int cell, uint16_t key);

}  // namespace morv
