/*
 * Maps a cell number and a SetupRecord to display text, and a key to a change in that record.
 * ApplySetupKey picks the action by key first and then by cell, handing Space to StepOn and the Y
 * and N keys to SetOnOff. Only the record passed in is modified, so the caller redraws and saves.
 */
#include "morv/app/setup_cells.h"

#include <array>

#include "morv/base/key_codes.h"
#include "morv/base/numbers.h"

namespace morv {
namespace {

constexpr std::array<std::string_view, 5> kLabels = {"Music  ", "Sounds ", "Printer", "Port   ",
                                                     "Numbers"};
constexpr std::array<std::string_view, 2> kPrinterNames = {"EPSON", "LASERJET"};
constexpr std::array<std::string_view, 7> kNumberNames = {
    "Fixed 0", "Fixed 1", "Fixed 2", "Fixed 3", "Fixed 4", "Generic", "Exponent"};
constexpr int kPorts = 3;

// Any nonzero byte counts as on, so a stored 5 shows "YES" and toggles to 0.
std::string OnOffText(uint8_t setting) {
  return setting != 0 ? "YES" : "NO";
}

// The name of a setting numbered from `first`, or "*" when it has none.
template <size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value, int first) {
  // With first = 1, a stored 2 gives index 1, "LASERJET"; a stored 0 gives -1 and falls to "*".
  const int index = value - first;
  if (index < 0 || index >= static_cast<int>(N)) return "*";
  return std::string(names[index]);
}

// The next value of a setting that runs first..last and round again.
uint8_t Next(uint8_t value, int first, int last) {
  // With range 1..3, 2 becomes 3, while 3, 0 and 200 all become 1, so one step repairs a bad
  // stored value.
  return static_cast<uint8_t>(value >= first && value < last ? value + 1 : first);
}

SetupKeyResult StepOn(SetupRecord& record, int cell) {
  switch (cell) {
    case kMusicCell:
      record.music = record.music != 0 ? 0 : 1;
      return SetupKeyResult::kChanged;
    case kSoundsCell:
      record.sounds = record.sounds != 0 ? 0 : 1;
      return SetupKeyResult::kChanged;
    case kPrinterCell:
      record.printer_type = Next(record.printer_type, 1, 2);
      return SetupKeyResult::kChanged;
    case kPortCell:
      record.printer_port = Next(record.printer_port, 1, kPorts);
      return SetupKeyResult::kChanged;
    case kNumbersCell:
      record.number_format = Next(record.number_format, kFixed0, kExponent);
      return SetupKeyResult::kChanged;
    default:
      return SetupKeyResult::kOther;
  }
}

SetupKeyResult SetOnOff(SetupRecord& record, int cell, uint8_t value) {
  if (cell == kMusicCell) {
    record.music = value;
  } else if (cell == kSoundsCell) {
    record.sounds = value;
  } else {
    // Y and N are refused on the other cells, "Update" included, and the record stays untouched.
    return SetupKeyResult::kIgnored;
  }
  return SetupKeyResult::kChanged;
}

}  // namespace

std::string_view SetupCellLabel(int cell) {
  // "Update" has no label, and this check keeps the index below within 0..4.
  if (cell < kMusicCell || cell > kNumbersCell) return {};
  return kLabels[cell - 1];
}

std::string SetupValueText(const SetupRecord& record, int cell) {
  switch (cell) {
    case kMusicCell:
      return OnOffText(record.music);
    case kSoundsCell:
      return OnOffText(record.sounds);
    case kPrinterCell:
      return NameOf(kPrinterNames, record.printer_type, 1);
    case kPortCell:
      if (record.printer_port < 1 || record.printer_port > kPorts) return "*";
      return "LPT" + std::to_string(record.printer_port);
    case kNumbersCell:
      return NameOf(kNumberNames, record.number_format, kFixed0);
    case kUpdateCell:
      return "Update";
    default:
      return "*";
  }
}

SetupKeyResult ApplySetupKey(SetupRecord& record, int cell, uint16_t key) {
  switch (key) {
    case kKeySpace:
      return StepOn(record, cell);
    case 'Y':
    case 'y':
      return SetOnOff(record, cell, 1);
    case 'N':
    case 'n':
      return SetOnOff(record, cell, 0);
    case '1':
    case '2':
    case '3':
      // A digit typed elsewhere is swallowed as kIgnored instead of reaching the caller's own key
      // handling.
      if (cell != kPortCell) return SetupKeyResult::kIgnored;
      // The case labels limit the result to 1..3, so no range check is needed.
      record.printer_port = static_cast<uint8_t>(key - '0');
      return SetupKeyResult::kChanged;
    default:
      return SetupKeyResult::kOther;
  }
}

}  // namespace morv
