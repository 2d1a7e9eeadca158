/*
 * Derives the equipment word and the starting video bytes from the host options. ResetBiosVideo
 * decides by the word itself, so the two agree on the display.
 */
#include "morv/dos/bios.h"

namespace morv {

uint16_t EquipmentWord(const host::Options& options) {
  constexpr uint16_t kFloppy = 0x0001;
  constexpr uint16_t kCoprocessor = 0x0002;
  constexpr uint16_t kPointingDevice = 0x0004;
  constexpr uint16_t kOneSerialPort = 1 << 9;
  constexpr uint16_t kThreePrinters = 3 << 14;
  const bool mono = options.monochrome || options.adapter == host::Adapter::Hercules;
  return kFloppy | kCoprocessor | kPointingDevice | kOneSerialPort | kThreePrinters |
         (mono ? kEquipmentMono80 : kEquipmentColour80);
}

bool EquipmentReportsMonochrome(uint16_t equipment_word) {
  // Both bits are compared, because the colour setting 0x20 shares one of them with 0x30.
  return (equipment_word & kEquipmentVideoMask) == kEquipmentMono80;
}

void ResetBiosVideo(BiosVideoData& data, const host::Options& options) {
  data = BiosVideoData{};
  if (EquipmentReportsMonochrome(EquipmentWord(options))) data.video_mode = kBiosModeMonoText;
}

}  // namespace morv
