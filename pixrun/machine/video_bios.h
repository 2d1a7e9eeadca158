// The video BIOS (interrupt 10h) over video memory: modes, cursor, pages, scrolling,
// characters, teletype, dots and palette, with the display status ports. Pages and
// positions out of range are clamped to the mode's; an unknown mode number is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixrun/machine/memory.h"
#include "pixrun/machine/port_bus.h"
#include "pixrun/machine/timer_speaker.h"
#include "pixrun/machine/video_modes.h"

namespace pixrun {

struct CharCell {
  uint8_t character = 0;
  uint8_t attribute = 0;
};

struct CursorPosition {
  uint8_t column = 0;
  uint8_t row = 0;
};

class VideoBios {
 public:
  // The teletype's BEL sounds on `speaker`.
  VideoBios(Memory& memory, TimerSpeaker& speaker);
  void AttachTo(PortBus& bus);  // 3DAh, 3BAh: display status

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
  // In the graphics modes 09h and 0Ah draw glyphs at the cursor in colour BL (bit 7:
  // exclusive or; 8 x 8, or 8 x 14 in the 350-line modes) and 06h/07h scroll pixels,
  // filling with colour BH; 08h reads the glyph back from the pixels.
  CharCell ReadCharAttr(uint8_t page);                                                     // 08h
  void WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count);  // 09h
  void WriteCharOnly(uint8_t page, uint8_t character, uint16_t count);                     // 0Ah
  // Text modes: `count` characters into the cells from the cursor of `page` on, all in
  // `attribute`, as that many 09h calls with the cursor moved one cell after each would
  // (the cursor itself is not moved). The caller keeps them inside the cursor's row.
  void WriteTextRun(uint8_t page, const uint8_t* characters, int count, uint8_t attribute);
  // 0Eh: teletype on the active page: BEL sounds, BS, LF, CR move, anything else is written
  // and advances; the screen scrolls up at the bottom (new line in the old line's colour).
  void Teletype(uint8_t character);
  // 0Ch / 0Dh: write and read a dot of page 0 of a graphics mode (colour bit 7: exclusive
  // or). Dots outside the screen, and text modes, do nothing and read 0.
  void WriteDot(int x, int y, uint8_t colour);
  uint8_t ReadDot(int x, int y) const;
  // What a dot written in `colour` (without bit 7) reads back in the current mode.
  uint8_t DotValue(uint8_t colour) const;
  // 0Bh: BH 0 = background/border colour BL (bits 0-3, bit 4 intensity; in the EGA modes
  // palette register 0 becomes that colour), BH 1 = CGA palette BL.
  void SetColourOrPalette(uint8_t bh, uint8_t bl);
  // 10h/00h: palette register (0..15) = EGA colour (0..63, rgbRGB bits).
  void SetPaletteRegister(uint8_t reg, uint8_t colour);

  uint8_t VideoMode() const;
  const VideoModeInfo& ModeInfo() const;  // of the current mode
  uint8_t ActivePage() const;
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
  // The EGA's own memory behind the A000h window (the graphics modes 0Dh to 10h): four
  // planes of 64 KiB, plane p at p * kEgaPlaneBytes; a pixel's colour bit p is in plane p,
  // rows of width / 8 bytes, bit 7 leftmost, page n at n * page bytes.
  static constexpr uint32_t kEgaPlaneBytes = 0x10000;
  const uint8_t* EgaPlanes() const { return ega_planes_.data(); }
  // Changes every time video memory or the video state may have changed.
  uint64_t VideoGeneration() const { return memory_.Generation(); }

 private:
  uint8_t* bytes() { return memory_.data(); }
  const uint8_t* bytes() const { return memory_.data(); }
  void ScrollWindow(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
  void ClearVideoMemory(const VideoModeInfo& info);
  // 09h (with an attribute) and 0Ah (keeping the cells' attributes).
  void WriteCharacters(uint8_t page, uint8_t character, std::optional<uint8_t> attribute,
                       uint16_t count);
  const uint8_t* GraphicsGlyph(const VideoModeInfo& info, uint8_t character) const;
  void DrawCgaCharacters(const VideoModeInfo& info, uint8_t character, uint8_t colour,
                         uint16_t count);
  void DrawEgaCharacters(const VideoModeInfo& info, uint8_t page, uint8_t character, uint8_t colour,
                         uint16_t count);
  void ScrollCgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                       uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  void ScrollEgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                       uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  // A pixel of an EGA page (colour bit 7: exclusive or); positions are not checked.
  void PutEgaPixel(const VideoModeInfo& info, uint8_t page, int x, int y, uint8_t colour);
  uint8_t EgaPixel(const VideoModeInfo& info, uint8_t page, int x, int y) const;

  Memory& memory_;
  TimerSpeaker& speaker_;
  std::vector<uint8_t> ega_planes_;
  std::array<uint8_t, 16> palette_registers_{};
  uint8_t border_colour_ = 0;
  uint8_t cga_palette_ = 1;
  bool retrace_ = false;
};

}  // namespace pixrun
