// The emulated PC that pixrun programs run on: one megabyte of memory holding the BIOS
// data area, the ROM bytes programs read (model byte, 8 x 8 font) and the video memory
// the screen is drawn from; the BIOS video and keyboard services; the timer tick; and the
// I/O ports with the speaker. What a program reaches with pek, PX, FI/FO or GX and what the
// services do are the same bytes, so direct access and BIOS calls always agree.
//
// Addresses are segment:offset (linear = segment * 16 + offset, wrapping at 1 MiB like an
// 8086) or linear. Nothing here throws; bad arguments are clamped or ignored the way a
// BIOS would quietly do something harmless.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/platform.h"
#include "pixrun/machine/video_modes.h"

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
// Conventional memory the interpreter may use for its own data (data segment, program
// area, far buffer, ...) so that seg/off/pek/PX see real addresses: segments 0800h up to,
// not including, A000h. The machine itself never touches it.
inline constexpr uint16_t kFreeMemoryFirstSegment = 0x0800;
inline constexpr uint16_t kFreeMemoryEndSegment = 0xA000;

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

struct CharCell {
  uint8_t character = 0;
  uint8_t attribute = 0;
};

struct CursorPosition {
  uint8_t column = 0;
  uint8_t row = 0;
};

struct MachineOptions {
  uint8_t model_byte = kModelByte;
  // Tick count at start. Interactive runs start from the time of day; headless runs and
  // runs with --seed start from a fixed count so they repeat exactly.
  uint32_t initial_ticks = 0;
  // The equipment word reports a monochrome display (the BIOS starts in mode 7).
  bool monochrome = false;
};

class Machine {
 public:
  // `platform` gives the clock, the keys and the speaker; it may be null (tests): then the
  // clock stands still, no key comes from outside and tones go nowhere.
  explicit Machine(host::Platform* platform, MachineOptions options = {});

  host::Platform* platform() const { return platform_; }
  const MachineOptions& options() const { return options_; }

  // ---- Memory.
  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t(segment) << 4) + offset) & (kMemoryBytes - 1);
  }
  uint8_t PeekByte(uint32_t linear);
  void PokeByte(uint32_t linear, uint8_t value);
  uint16_t PeekWord(uint32_t linear);  // little-endian; wraps at 1 MiB
  void PokeWord(uint32_t linear, uint16_t value);
  uint8_t PeekByte(uint16_t segment, uint16_t offset) { return PeekByte(Linear(segment, offset)); }
  void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    PokeByte(Linear(segment, offset), value);
  }
  uint16_t PeekWord(uint16_t segment, uint16_t offset) { return PeekWord(Linear(segment, offset)); }
  void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    PokeWord(Linear(segment, offset), value);
  }
  // The whole megabyte, for block copies (screen images, far buffer). Reading the tick
  // count through this view gives the value of the last clock update (Step, TickCount).
  uint8_t* memory() { return memory_.data(); }
  const uint8_t* memory() const { return memory_.data(); }

  uint8_t ModelByte() const { return memory_[Linear(kRomSegment, kModelByteOffset)]; }

  // ---- BIOS video services (interrupt 10h). Pages and positions out of range are
  // clamped to the mode's; an unknown mode number is ignored.
  void SetVideoMode(uint8_t mode);                                // 00h
  void SetCursorType(uint8_t start_line, uint8_t end_line);       // 01h
  void SetCursorPosition(uint8_t page, CursorPosition position);  // 02h
  CursorPosition GetCursorPosition(uint8_t page) const;           // 03h
  void SelectPage(uint8_t page);                                  // 05h
  // 06h / 07h: scroll the window (rows top..bottom, columns left..right, inclusive) of the
  // active page by `lines` (0 = blank the window), filling with spaces in `attribute`.
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                uint8_t right);
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right);
  // In the CGA graphics modes 09h and 0Ah draw 8 x 8 glyphs at the cursor of page 0 in
  // colour BL (bit 7: exclusive or) and 06h/07h scroll pixels, filling with colour BH;
  // 08h reads back only in text modes.
  CharCell ReadCharAttr(uint8_t page);                                                     // 08h
  void WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count);  // 09h
  void WriteCharOnly(uint8_t page, uint8_t character, uint16_t count);                     // 0Ah
  // 0Eh: teletype on the active page: BEL sounds, BS, LF, CR move, anything else is written
  // and advances; the screen scrolls up at the bottom (new line in the old line's colour).
  void Teletype(uint8_t character);
  // 0Ch / 0Dh: write and read a dot of the CGA graphics modes (colour bit 7: exclusive or).
  // Dots outside the screen, and the EGA modes (their planes are not emulated yet), do
  // nothing and read 0.
  void WriteDot(int x, int y, uint8_t colour);
  uint8_t ReadDot(int x, int y) const;
  // 0Bh: BH 0 = background/border colour BL (bits 0-3, bit 4 intensity), BH 1 = CGA palette BL.
  void SetColourOrPalette(uint8_t bh, uint8_t bl);
  // 10h/00h: palette register (0..15) = EGA colour (0..63, rgbRGB bits).
  void SetPaletteRegister(uint8_t reg, uint8_t colour);

  uint8_t VideoMode() const { return memory_[Linear(kBiosDataSegment, bda::kVideoMode)]; }
  const VideoModeInfo& ModeInfo() const;  // of the current mode
  uint8_t ActivePage() const { return memory_[Linear(kBiosDataSegment, bda::kActivePage)]; }
  uint8_t CursorStartLine() const;
  uint8_t CursorEndLine() const;
  // The character and attribute at (column, row) of `page`: in text modes the cell's two
  // bytes; in the CGA graphics modes the glyph its pixels show (code 0 when they show
  // none, a space when they are all background) with the colour of its pixels.
  CharCell CellAt(uint8_t page, uint8_t column, uint8_t row) const;
  // Linear address of the character at (column, row) of `page` in the current text mode.
  uint32_t TextCellAddress(uint8_t page, uint8_t column, uint8_t row) const;
  // The 16 palette registers (EGA colours 0..63) and the border colour, for the renderer.
  const std::array<uint8_t, 16>& PaletteRegisters() const { return palette_registers_; }
  uint8_t BorderColour() const { return border_colour_; }  // 0Bh BH 0: bits 0-3, bit 4 bright
  uint8_t CgaPalette() const { return cga_palette_; }      // 0Bh BH 1: 0 or 1
  // Changes every time video memory or the video state may have changed, so a display
  // can tell whether it must redraw.
  uint64_t VideoGeneration() const { return video_generation_; }

  // ---- Keyboard (interrupt 16h and the BIOS buffer 0040:001E..003D, 15 keys).
  // 01h: is a key waiting? Looks at the host's keys first when the buffer is empty.
  bool KeyAvailable();
  // 01h without removing it; nullopt when none waits.
  std::optional<uint16_t> PeekKey();
  // 00h: waits for a key (the display keeps being shown, the clock keeps running).
  uint16_t ReadKey();
  // Moves the head pointer back one slot (wrapping), so the key read last is read again
  // (nothing when that key was not in the buffer: the Ctrl-C of an exhausted keyboard).
  void PutBackKey();
  // Drops every key in the BIOS buffer and the keys the host holds already.
  void FlushKeys();
  // Puts a key at the tail of the buffer; false (and the key is lost) when it is full.
  bool PushKey(uint16_t key);
  // No key will come any more: the script ended or the window was closed. From then on the
  // keyboard always has Ctrl-C waiting, so every wait for a key, and a program that polls
  // for one, sees Ctrl-C and can end the run as a user's Ctrl-C would.
  bool InputExhausted() const { return input_exhausted_; }
  void EndInput() { input_exhausted_ = true; }

  // ---- Clock.
  // The BIOS tick count (interrupt 1Ah function 0), brought up to date with the host clock.
  uint32_t TickCount();
  uint64_t NowMs();
  void SleepMs(uint32_t ms);

  // ---- I/O ports. 61h (speaker gate and data), 42h/43h (timer channel 2) drive the host
  // speaker; 3F8h/3FDh are a serial port with nothing attached; 3DAh toggles retrace.
  // Reading any other port gives FFh; writing it does nothing.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  uint32_t SpeakerFrequencyHz() const { return speaker_hz_; }  // 0 = silent

  // ---- Step hook, called by the interpreter once per statement: cheap; every so often it
  // updates the tick count and shows the display.
  void Step() {
    if (++steps_ >= kStepsPerCheck) SlowStep();
  }
  // Shows the display now if it changed; else lets the host handle its events.
  void Present();

 private:
  static constexpr uint32_t kStepsPerCheck = 4096;
  void SlowStep();
  void InitBios();
  void PumpHostKeys();
  void UpdateTicks();
  void UpdateSpeaker();
  uint16_t BdaWord(uint16_t offset) const;
  void SetBdaWord(uint16_t offset, uint16_t value);
  void ScrollWindow(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
  void ClearVideoMemory(const VideoModeInfo& info);
  // 09h (with an attribute) and 0Ah (keeping the cells' attributes).
  void WriteCharacters(uint8_t page, uint8_t character, std::optional<uint8_t> attribute,
                       uint16_t count);
  const uint8_t* GraphicsGlyph(uint8_t character) const;
  void DrawCgaCharacters(const VideoModeInfo& info, uint8_t character, uint8_t colour,
                         uint16_t count);
  void ScrollCgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                       uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  void Touch() { ++video_generation_; }

  host::Platform* platform_;
  MachineOptions options_;
  std::vector<uint8_t> memory_;
  std::array<uint8_t, 16> palette_registers_{};
  uint8_t border_colour_ = 0;
  uint8_t cga_palette_ = 1;
  uint64_t video_generation_ = 0;
  uint64_t presented_generation_ = ~uint64_t{0};
  uint32_t steps_ = 0;
  bool input_exhausted_ = false;
  bool last_key_from_buffer_ = false;  // the key ReadKey gave last came from the buffer
  bool virtual_clock_ = false;
  uint64_t start_ms_ = 0;
  uint64_t last_clock_ms_ = 0;
  uint64_t last_present_ms_ = 0;
  // Timer channel 2 and the speaker gate.
  uint8_t port61_ = 0;
  uint16_t pit2_divisor_ = 0;
  uint8_t pit2_latch_low_ = 0;
  bool pit2_expect_high_ = false;
  uint8_t pit2_access_ = 3;  // 1 low byte only, 2 high byte only, 3 low then high
  uint32_t speaker_hz_ = 0;
  bool retrace_ = false;
};

}  // namespace pixrun
