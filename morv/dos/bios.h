// The BIOS services morv reads: the equipment word (interrupt 11h) and the video
// bytes of the BIOS data area at segment 40h. On this platform they are derived from
// the host options (--adapter, --monochrome) and kept in memory.
#pragma once

#include <cstdint>

#include "host/platform.h"

namespace morv {

// Initial video mode field of the equipment word, bits 4 and 5.
inline constexpr uint16_t kEquipmentVideoMask = 0x0030;
inline constexpr uint16_t kEquipmentColour80 = 0x0020;
inline constexpr uint16_t kEquipmentMono80 = 0x0030;

// The equipment word the machine reports: one floppy drive, a coprocessor, a pointing
// device, one serial port, three printers, and the initial video mode: 80 x 25
// monochrome for --monochrome or a Hercules card, 80 x 25 colour otherwise.
uint16_t EquipmentWord(const host::Options& options);
// True when the initial video mode is 80 x 25 monochrome text (bits 4 and 5 both set).
bool EquipmentReportsMonochrome(uint16_t equipment_word);

// BIOS video modes morv meets.
inline constexpr uint8_t kBiosModeColourText = 3;  // 80 x 25 colour text
inline constexpr uint8_t kBiosModeHercPage0 = 6;   // the Hercules trick, page 0
inline constexpr uint8_t kBiosModeHercPage1 = 5;   // the Hercules trick, page 1
inline constexpr uint8_t kBiosModeMonoText = 7;    // 80 x 25 monochrome text
inline constexpr uint8_t kBiosModeEgaHigh = 16;    // 640 x 350, 16 colours

// The video bytes of the BIOS data area of the run's machine (the session owns them and
// hands them down; tests make their own).
struct BiosVideoData {
  uint8_t video_mode = kBiosModeColourText;  // 40h:49h
  uint16_t columns = 80;                     // 40h:4Ah
  uint8_t rows_minus_one = 24;               // 40h:84h
};

// Puts the video bytes in their power-on state for the adapter the options name:
// monochrome text (mode 7) on a monochrome display, colour text (mode 3) otherwise.
void ResetBiosVideo(BiosVideoData& data, const host::Options& options);

}  // namespace morv
