// Where things live in the emulated PC's megabyte: the segments of video memory and ROM,
// the fields of the BIOS data area, and the clock and key constants the BIOS keeps there.
#pragma once

#include <cstdint>

#include "host/platform.h"

namespace pixrun {

inline constexpr uint32_t kMemoryBytes = 1u << 20;

// ---- Memory map.
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kMonoTextSegment = 0xB000;    // mode 7
inline constexpr uint16_t kColourTextSegment = 0xB800;  // modes 0 to 6
inline constexpr uint16_t kEgaGraphicsSegment = 0xA000;
inline constexpr uint16_t kRomSegment = 0xF000;
inline constexpr uint16_t kModelByteOffset = 0xFFFE;   // F000:FFFE
inline constexpr uint16_t kRomFont8x8Offset = 0xFA6E;  // F000:FA6E, characters 0 to 127
// Video memory as linear addresses: A000:0000 up to, not including, C000:0000.
inline constexpr uint32_t kVideoMemoryFirst = uint32_t(kEgaGraphicsSegment) << 4;
inline constexpr uint32_t kVideoMemoryEnd = 0xC0000;
// Conventional memory the interpreter may use for its own data (data segment, program
// area, far buffer, ...) so that seg/off/pek/PX see real addresses: segments 0800h up to,
// not including, A000h. The machine itself never touches it.
inline constexpr uint16_t kFreeMemoryFirstSegment = 0x0800;
inline constexpr uint16_t kFreeMemoryEndSegment = 0xA000;
// Where the blocks DOS hands out while a lesson runs may begin: above the interpreter's
// own block (8,320 paragraphs from the first free segment) and the largest program area
// (4,096 paragraphs), each behind the paragraph DOS keeps in front of a block, so they
// never meet what the interpreter keeps there.
inline constexpr uint16_t kDosBlocksFirstSegment = kFreeMemoryFirstSegment + 8320 + 1 + 4096 + 1;

// Where the first N statement puts the table of the graphics characters 128 to 255 (8
// bytes each) that interrupt vector 1Fh (0000:007Ch) points to: the last kilobyte below
// video memory, out of the way of the interpreter's own data.
inline constexpr uint16_t kUserCharactersSegment = 0x9FC0;
inline constexpr uint16_t kGraphicsCharactersVector = 0x7C;

// The model byte this machine reports: FCh, a PC/AT.
inline constexpr uint8_t kModelByte = 0xFC;

// BIOS data area fields, as offsets in segment 0040h.
namespace bda {
inline constexpr uint16_t kEquipmentWord = 0x10;           // 0000:0410; bits 4-5 = initial video
inline constexpr uint16_t kMemorySizeKb = 0x13;            // word: conventional memory, 640
inline constexpr uint16_t kKeyboardHead = 0x1A;            // word: offset of the next key
inline constexpr uint16_t kKeyboardTail = 0x1C;            // word: offset of the next free slot
inline constexpr uint16_t kKeyboardBuffer = 0x1E;          // 16 words, 1Eh..3Dh
inline constexpr uint16_t kKeyboardBufferEnd = 0x3E;       // one past the last slot
inline constexpr uint16_t kVideoMode = 0x49;               // byte
inline constexpr uint16_t kColumns = 0x4A;                 // word
inline constexpr uint16_t kPageSize = 0x4C;                // word, bytes per page
inline constexpr uint16_t kPageStart = 0x4E;               // word, offset of the active page
inline constexpr uint16_t kCursorPositions = 0x50;         // 8 words: column low byte, row high
inline constexpr uint16_t kCursorType = 0x60;              // word: end line low, start line high
inline constexpr uint16_t kActivePage = 0x62;              // byte
inline constexpr uint16_t kCrtcPort = 0x63;                // word: 3D4h colour, 3B4h mono
inline constexpr uint16_t kTickCount = 0x6C;               // dword, ticks since midnight
inline constexpr uint16_t kMidnightFlag = 0x70;            // byte
inline constexpr uint16_t kKeyboardBufferStartPtr = 0x80;  // word
inline constexpr uint16_t kKeyboardBufferEndPtr = 0x82;    // word
inline constexpr uint16_t kRowsMinusOne = 0x84;            // byte
inline constexpr uint16_t kCharHeight = 0x85;              // word, scan lines per character
}  // namespace bda

// 18.2065 ticks a second; the count wraps to 0 at midnight (1800B0h ticks).
inline constexpr uint32_t kTicksPerDay = 0x1800B0;
// The input clock of the programmable interval timer: tone = kPitClockHz / divisor.
inline constexpr uint32_t kPitClockHz = 1193182;

// Keys are words as BIOS interrupt 16h returns them: scan code << 8 | ASCII code.
inline constexpr uint16_t kCtrlCKey = 0x2E03;
inline constexpr uint16_t KeyWord(host::PcKey key) {
  return uint16_t(key.scan << 8 | key.ascii);
}

// Addresses are segment:offset (linear = segment * 16 + offset, wrapping at 1 MiB like an
// 8086) or linear.
constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & (kMemoryBytes - 1);
}

}  // namespace pixrun
