#include "pixrun/machine/machine.h"

#include <algorithm>
#include <cstring>

#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

constexpr uint32_t kBdaLinear = uint32_t(kBiosDataSegment) << 4;
constexpr uint32_t kTickLinear = kBdaLinear + bda::kTickCount;
constexpr uint32_t kVideoMemoryFirst = 0xA0000;
constexpr uint32_t kVideoMemoryEnd = 0xC0000;
constexpr uint32_t kRomFirst = 0xF0000;

// Default EGA palette registers: the 16 CGA colours, brown instead of dark yellow.
constexpr std::array<uint8_t, 16> kDefaultPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Equipment word: one diskette drive, one serial port, one printer; bits 4-5 the
// initial video mode (10b 80 x 25 colour, 11b monochrome).
constexpr uint16_t kEquipmentBase = 0x4201;
constexpr uint16_t kEquipmentColour = 0x0020;
constexpr uint16_t kEquipmentMono = 0x0030;

// BIOS beep of the teletype service.
constexpr uint32_t kBeepHz = 896;
constexpr uint32_t kBeepMs = 500;

// Offset in B800h of pixel row y of the CGA graphics modes: even rows in the first bank,
// odd rows in the second.
uint32_t CgaRowOffset(int y) {
  return uint32_t((y & 1) * 0x2000 + (y >> 1) * 80);
}

// How long a wait for a key sleeps between two looks at the keyboard.
constexpr uint32_t kKeyPollSleepMs = 5;
// Shortest time between two frames shown by the step hook.
constexpr uint64_t kPresentIntervalMs = 16;

}  // namespace

Machine::Machine(host::Platform* platform, MachineOptions options)
    : platform_(platform), options_(options), memory_(kMemoryBytes, 0) {
  if (platform_) {
    const host::Options& host_options = platform_->options();
    virtual_clock_ = host_options.video == host::Video::Headless && !host_options.realtime;
    start_ms_ = platform_->NowMs();
  }
  last_clock_ms_ = start_ms_;
  InitBios();
  // The screen the machine starts with counts as shown: a run that never touches the
  // display (a lesson that is not found) shows nothing.
  presented_generation_ = video_generation_;
}

void Machine::InitBios() {
  memory_[Linear(kRomSegment, kModelByteOffset)] = options_.model_byte;
  uint8_t* rom_font = &memory_[Linear(kRomSegment, kRomFont8x8Offset)];
  for (int code = 0; code < 128; ++code)
    std::memcpy(rom_font + 8 * code, Glyph8x8(uint8_t(code)), 8);

  SetBdaWord(bda::kEquipmentWord,
             kEquipmentBase | (options_.monochrome ? kEquipmentMono : kEquipmentColour));
  SetBdaWord(bda::kMemorySizeKb, uint16_t(kFreeMemoryEndSegment / 64));
  SetBdaWord(bda::kKeyboardBufferStartPtr, bda::kKeyboardBuffer);
  SetBdaWord(bda::kKeyboardBufferEndPtr, bda::kKeyboardBufferEnd);
  SetBdaWord(bda::kKeyboardHead, bda::kKeyboardBuffer);
  SetBdaWord(bda::kKeyboardTail, bda::kKeyboardBuffer);
  uint32_t ticks = options_.initial_ticks % kTicksPerDay;
  for (int i = 0; i < 4; ++i) memory_[kTickLinear + i] = uint8_t(ticks >> (8 * i));
  SetVideoMode(options_.monochrome ? 7 : 3);
}

uint16_t Machine::BdaWord(uint16_t offset) const {
  return uint16_t(memory_[kBdaLinear + offset] | memory_[kBdaLinear + offset + 1] << 8);
}

void Machine::SetBdaWord(uint16_t offset, uint16_t value) {
  memory_[kBdaLinear + offset] = uint8_t(value);
  memory_[kBdaLinear + offset + 1] = uint8_t(value >> 8);
}

// ---- Memory.

uint8_t Machine::PeekByte(uint32_t linear) {
  linear &= kMemoryBytes - 1;
  if (linear >= kTickLinear && linear < kTickLinear + 4) UpdateTicks();
  return memory_[linear];
}

void Machine::PokeByte(uint32_t linear, uint8_t value) {
  linear &= kMemoryBytes - 1;
  if (linear >= kRomFirst) return;  // ROM
  memory_[linear] = value;
  if ((linear >= kVideoMemoryFirst && linear < kVideoMemoryEnd) ||
      (linear >= kBdaLinear && linear < kBdaLinear + 0x100)) {
    Touch();
  }
}

uint16_t Machine::PeekWord(uint32_t linear) {
  return uint16_t(PeekByte(linear) | PeekByte(linear + 1) << 8);
}

void Machine::PokeWord(uint32_t linear, uint16_t value) {
  PokeByte(linear, uint8_t(value));
  PokeByte(linear + 1, uint8_t(value >> 8));
}

// ---- Video services.

const VideoModeInfo& Machine::ModeInfo() const {
  const VideoModeInfo* info = FindVideoMode(VideoMode());
  if (info) return *info;
  return *FindVideoMode(3);  // a program poked a mode byte the display does not know
}

void Machine::ClearVideoMemory(const VideoModeInfo& info) {
  uint32_t first = Linear(info.segment, 0);
  uint32_t length = info.text ? uint32_t(info.pages) * info.page_bytes : 0x10000;
  length = std::min(length, kVideoMemoryEnd - first);
  if (info.text) {
    for (uint32_t i = 0; i + 1 < length; i += 2) {
      memory_[first + i] = ' ';
      memory_[first + i + 1] = 0x07;
    }
  } else {
    std::memset(&memory_[first], 0, length);
  }
}

void Machine::SetVideoMode(uint8_t mode) {
  bool keep_memory = mode & 0x80;
  const VideoModeInfo* info = FindVideoMode(mode & 0x7F);
  if (!info) return;
  memory_[kBdaLinear + bda::kVideoMode] = info->mode;
  SetBdaWord(bda::kColumns, info->columns);
  SetBdaWord(bda::kPageSize, info->page_bytes);
  SetBdaWord(bda::kPageStart, 0);
  for (int page = 0; page < 8; ++page) SetBdaWord(bda::kCursorPositions + 2 * page, 0);
  memory_[kBdaLinear + bda::kActivePage] = 0;
  SetBdaWord(bda::kCrtcPort, info->mode == 7 ? 0x3B4 : 0x3D4);
  memory_[kBdaLinear + bda::kRowsMinusOne] = uint8_t(info->rows - 1);
  SetBdaWord(bda::kCharHeight, info->char_height);
  if (info->mode == 7) {
    SetCursorType(11, 12);
  } else {
    SetCursorType(6, 7);
  }
  palette_registers_ = kDefaultPalette;
  border_colour_ = 0;
  cga_palette_ = 1;
  if (!keep_memory) ClearVideoMemory(*info);
  Touch();
}

void Machine::SetCursorType(uint8_t start_line, uint8_t end_line) {
  SetBdaWord(bda::kCursorType, uint16_t(start_line << 8 | end_line));
  Touch();
}

uint8_t Machine::CursorStartLine() const {
  return uint8_t(BdaWord(bda::kCursorType) >> 8);
}
uint8_t Machine::CursorEndLine() const {
  return uint8_t(BdaWord(bda::kCursorType));
}

void Machine::SetCursorPosition(uint8_t page, CursorPosition position) {
  page &= 7;
  SetBdaWord(bda::kCursorPositions + 2 * page, uint16_t(position.row << 8 | position.column));
  Touch();
}

CursorPosition Machine::GetCursorPosition(uint8_t page) const {
  uint16_t word = BdaWord(bda::kCursorPositions + 2 * (page & 7));
  return {uint8_t(word), uint8_t(word >> 8)};
}

void Machine::SelectPage(uint8_t page) {
  const VideoModeInfo& info = ModeInfo();
  if (page >= info.pages) return;
  memory_[kBdaLinear + bda::kActivePage] = page;
  SetBdaWord(bda::kPageStart, uint16_t(page * info.page_bytes));
  Touch();
}

uint32_t Machine::TextCellAddress(uint8_t page, uint8_t column, uint8_t row) const {
  const VideoModeInfo& info = ModeInfo();
  uint32_t offset =
      uint32_t(page % info.pages) * info.page_bytes + (uint32_t(row) * info.columns + column) * 2;
  return Linear(info.segment, uint16_t(offset));
}

void Machine::ScrollWindow(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                           uint8_t bottom, uint8_t right) {
  const VideoModeInfo& info = ModeInfo();
  if (!info.text) {
    ScrollCgaWindow(info, up, lines, attribute, top, left, bottom, right);
    return;
  }
  bottom = std::min<uint8_t>(bottom, info.rows - 1);
  right = std::min<uint8_t>(right, info.columns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  uint8_t page = ActivePage();
  int width_bytes = (right - left + 1) * 2;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int source = up ? row + lines : row - lines;
    uint8_t* target = &memory_[TextCellAddress(page, left, uint8_t(row))];
    if (i < height - lines) {
      std::memmove(target, &memory_[TextCellAddress(page, left, uint8_t(source))], width_bytes);
    } else {
      for (int b = 0; b < width_bytes; b += 2) {
        target[b] = ' ';
        target[b + 1] = attribute;
      }
    }
  }
  Touch();
}

void Machine::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                       uint8_t right) {
  ScrollWindow(true, lines, attribute, top, left, bottom, right);
}

void Machine::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                         uint8_t bottom, uint8_t right) {
  ScrollWindow(false, lines, attribute, top, left, bottom, right);
}

CharCell Machine::ReadCharAttr(uint8_t page) {
  const VideoModeInfo& info = ModeInfo();
  CursorPosition at = GetCursorPosition(info.text ? page : 0);
  if (!info.text) return CellAt(0, at.column, at.row);
  if (at.column >= info.columns || at.row >= info.rows) return {};
  uint32_t address = TextCellAddress(page, at.column, at.row);
  return {memory_[address], memory_[address + 1]};
}

void Machine::WriteCharacters(uint8_t page, uint8_t character, std::optional<uint8_t> attribute,
                              uint16_t count) {
  const VideoModeInfo& info = ModeInfo();
  if (!info.text) {
    // Graphics modes have no attribute to keep: 0Ah draws in colour 1.
    DrawCgaCharacters(info, character, attribute.value_or(1), count);
    return;
  }
  CursorPosition at = GetCursorPosition(page);
  if (at.column >= info.columns || at.row >= info.rows) return;
  // Consecutive cells from the cursor, never past the end of the page.
  uint32_t first_cell = uint32_t(at.row) * info.columns + at.column;
  uint32_t cells = uint32_t(info.columns) * info.rows;
  uint32_t end = std::min<uint32_t>(first_cell + count, cells);
  uint32_t address = TextCellAddress(page, at.column, at.row);
  for (uint32_t cell = first_cell; cell < end; ++cell, address += 2) {
    memory_[address] = character;
    if (attribute) memory_[address + 1] = *attribute;
  }
  Touch();
}

void Machine::WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count) {
  WriteCharacters(page, character, attribute, count);
}

void Machine::WriteCharOnly(uint8_t page, uint8_t character, uint16_t count) {
  WriteCharacters(page, character, std::nullopt, count);
}

void Machine::Teletype(uint8_t character) {
  const VideoModeInfo& info = ModeInfo();
  uint8_t page = ActivePage();
  CursorPosition at = GetCursorPosition(page);
  int column = std::min<int>(at.column, info.columns - 1);
  int row = std::min<int>(at.row, info.rows - 1);
  switch (character) {
    case 7:
      if (platform_) {
        platform_->Tone(kBeepHz);
        platform_->SleepMs(kBeepMs);
        platform_->Tone(speaker_hz_);
      }
      return;
    case 8:
      if (column > 0) --column;
      break;
    case 10:
      ++row;
      break;
    case 13:
      column = 0;
      break;
    default:
      WriteCharOnly(page, character, 1);
      if (++column >= info.columns) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row >= info.rows) {
    row = info.rows - 1;
    // The new line takes the colour of the cell the cursor stands on.
    uint8_t attribute =
        info.text ? memory_[TextCellAddress(page, uint8_t(column), uint8_t(row)) + 1] : 0;
    ScrollWindow(true, 1, attribute, 0, 0, uint8_t(info.rows - 1), uint8_t(info.columns - 1));
  }
  SetCursorPosition(page, {uint8_t(column), uint8_t(row)});
}

// ---- Text in the CGA graphics modes (4, 5: two bits a pixel; 6: one bit), as the BIOS
// draws it: 8 x 8 glyphs, characters 0-127 from the ROM font, 128-255 from the table that
// interrupt vector 1Fh points to (the ROM shapes while it is not set).

const uint8_t* Machine::GraphicsGlyph(uint8_t character) const {
  if (character < 128) {
    return &memory_[Linear(kRomSegment, uint16_t(kRomFont8x8Offset + 8 * character))];
  }
  uint32_t vector = Linear(0, 0x7C);
  uint16_t table_offset = uint16_t(memory_[vector] | memory_[vector + 1] << 8);
  uint16_t table_segment = uint16_t(memory_[vector + 2] | memory_[vector + 3] << 8);
  if (table_offset == 0 && table_segment == 0) return Glyph8x8(character);
  uint32_t address = Linear(table_segment, uint16_t(table_offset + 8 * (character - 128)));
  if (address + 8 > kMemoryBytes) return Glyph8x8(character);
  return &memory_[address];
}

CharCell Machine::CellAt(uint8_t page, uint8_t column, uint8_t row) const {
  const VideoModeInfo& info = ModeInfo();
  if (column >= info.columns || row >= info.rows) return {};
  if (info.text) {
    uint32_t address = TextCellAddress(page, column, row);
    return {memory_[address], memory_[address + 1]};
  }
  if (info.segment != kColourTextSegment) return {};
  // As the BIOS reads a character back in graphics mode: the cell's pixels that are not
  // background form a pattern, looked up among the glyphs; no match gives code 0.
  const uint8_t* video = &memory_[Linear(kColourTextSegment, 0)];
  bool two_bits = info.colours == 4;
  std::array<uint8_t, 8> pattern{};
  uint8_t colour = 0;
  for (int r = 0; r < 8; ++r) {
    uint32_t offset = CgaRowOffset(row * 8 + r);
    if (two_bits) {
      uint16_t wide = uint16_t(video[offset + column * 2] << 8 | video[offset + column * 2 + 1]);
      for (int b = 0; b < 8; ++b) {
        uint8_t pixel = (wide >> (14 - 2 * b)) & 3;
        if (pixel) {
          pattern[r] |= uint8_t(0x80 >> b);
          if (!colour) colour = pixel;
        }
      }
    } else {
      pattern[r] = video[offset + column];
      if (pattern[r]) colour = 1;
    }
  }
  if (!colour) return {' ', 0};
  for (int code = 0; code < 256; ++code) {
    if (std::memcmp(GraphicsGlyph(uint8_t(code)), pattern.data(), 8) == 0) {
      return {uint8_t(code), colour};
    }
  }
  return {0, colour};
}

void Machine::DrawCgaCharacters(const VideoModeInfo& info, uint8_t character, uint8_t colour,
                                uint16_t count) {
  if (info.segment != kColourTextSegment) return;  // EGA planes: not emulated yet
  CursorPosition at = GetCursorPosition(0);
  if (at.column >= info.columns || at.row >= info.rows) return;
  const uint8_t* glyph = GraphicsGlyph(character);
  bool two_bits = info.colours == 4;
  bool exclusive = colour & 0x80;
  uint8_t* video = &memory_[Linear(kColourTextSegment, 0)];
  int column = at.column, row = at.row;
  for (uint16_t n = 0; n < count && row < info.rows; ++n) {
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = glyph[r];
      uint32_t offset = CgaRowOffset(row * 8 + r);
      if (two_bits) {
        // Each glyph bit becomes two pixel bits of the colour.
        uint16_t wide = 0;
        for (int b = 0; b < 8; ++b) {
          if (bits & (0x80 >> b)) wide |= uint16_t((colour & 3) << (14 - 2 * b));
        }
        uint8_t* cell = video + offset + column * 2;
        cell[0] = exclusive ? uint8_t(cell[0] ^ (wide >> 8)) : uint8_t(wide >> 8);
        cell[1] = exclusive ? uint8_t(cell[1] ^ wide) : uint8_t(wide);
      } else {
        uint8_t value = (colour & 1) ? bits : 0;
        uint8_t* cell = video + offset + column;
        *cell = exclusive ? uint8_t(*cell ^ value) : value;
      }
    }
    if (++column >= info.columns) {
      column = 0;
      ++row;
    }
  }
  Touch();
}

void Machine::ScrollCgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                              uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  if (info.segment != kColourTextSegment) return;  // EGA planes: not emulated yet
  bottom = std::min<uint8_t>(bottom, info.rows - 1);
  right = std::min<uint8_t>(right, info.columns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  int bytes_per_cell = info.colours == 4 ? 2 : 1;
  uint8_t fill = info.colours == 4 ? uint8_t((colour & 3) * 0x55) : ((colour & 1) ? 0xFF : 0);
  uint8_t* video = &memory_[Linear(kColourTextSegment, 0)];
  int first_byte = left * bytes_per_cell;
  int width_bytes = (right - left + 1) * bytes_per_cell;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int source = up ? row + lines : row - lines;
    for (int r = 0; r < 8; ++r) {
      uint8_t* target = video + CgaRowOffset(row * 8 + r) + first_byte;
      if (i < height - lines) {
        std::memmove(target, video + CgaRowOffset(source * 8 + r) + first_byte, width_bytes);
      } else {
        std::memset(target, fill, width_bytes);
      }
    }
  }
  Touch();
}

void Machine::WriteDot(int x, int y, uint8_t colour) {
  const VideoModeInfo& info = ModeInfo();
  if (info.text || info.segment != kColourTextSegment) return;
  if (x < 0 || y < 0 || x >= info.width_px || y >= info.height_px) return;
  int bits = info.colours == 4 ? 2 : 1;
  int per_byte = 8 / bits;
  uint8_t& cell = memory_[Linear(kColourTextSegment, 0) + CgaRowOffset(y) + x / per_byte];
  int shift = (per_byte - 1 - x % per_byte) * bits;
  uint8_t mask = uint8_t(((1 << bits) - 1) << shift);
  uint8_t value = uint8_t((colour << shift) & mask);
  cell = (colour & 0x80) ? uint8_t(cell ^ value) : uint8_t((cell & ~mask) | value);
  Touch();
}

uint8_t Machine::ReadDot(int x, int y) const {
  const VideoModeInfo& info = ModeInfo();
  if (info.text || info.segment != kColourTextSegment) return 0;
  if (x < 0 || y < 0 || x >= info.width_px || y >= info.height_px) return 0;
  int bits = info.colours == 4 ? 2 : 1;
  int per_byte = 8 / bits;
  uint8_t cell = memory_[Linear(kColourTextSegment, 0) + CgaRowOffset(y) + x / per_byte];
  int shift = (per_byte - 1 - x % per_byte) * bits;
  return uint8_t((cell >> shift) & ((1 << bits) - 1));
}

void Machine::SetColourOrPalette(uint8_t bh, uint8_t bl) {
  if (bh == 0) {
    border_colour_ = bl & 0x1F;
  } else if (bh == 1) {
    cga_palette_ = bl & 1;
  }
  Touch();
}

void Machine::SetPaletteRegister(uint8_t reg, uint8_t colour) {
  if (reg < 16) palette_registers_[reg] = colour & 0x3F;
  Touch();
}

// ---- Keyboard.

namespace {

// The buffer bounds, or the standard ones when a program poked nonsense into them.
struct KeyRing {
  uint16_t start, end;
  bool Contains(uint16_t offset) const {
    return offset >= start && offset < end && (offset - start) % 2 == 0;
  }
  uint16_t Next(uint16_t offset) const { return offset + 2 >= end ? start : uint16_t(offset + 2); }
  uint16_t Previous(uint16_t offset) const {
    return offset <= start ? uint16_t(end - 2) : uint16_t(offset - 2);
  }
};

}  // namespace

static KeyRing RingOf(uint16_t start, uint16_t end) {
  if (start < 0x1E || end > 0xFF || start + 4 > end || (end - start) % 2 != 0) {
    return {bda::kKeyboardBuffer, bda::kKeyboardBufferEnd};
  }
  return {start, end};
}

bool Machine::PushKey(uint16_t key) {
  KeyRing ring = RingOf(BdaWord(bda::kKeyboardBufferStartPtr), BdaWord(bda::kKeyboardBufferEndPtr));
  uint16_t head = BdaWord(bda::kKeyboardHead);
  uint16_t tail = BdaWord(bda::kKeyboardTail);
  if (!ring.Contains(tail)) tail = head = ring.start;
  uint16_t next = ring.Next(tail);
  if (next == head) return false;  // full: the key is lost, as on a PC
  SetBdaWord(tail, key);
  SetBdaWord(bda::kKeyboardTail, next);
  SetBdaWord(bda::kKeyboardHead, head);
  return true;
}

void Machine::PumpHostKeys() {
  if (!platform_) return;
  KeyRing ring = RingOf(BdaWord(bda::kKeyboardBufferStartPtr), BdaWord(bda::kKeyboardBufferEndPtr));
  // One key per look, and only when there is room: asking the host again straight
  // after a key would tell it the program waits for input when it does not (yet).
  if (ring.Next(BdaWord(bda::kKeyboardTail)) == BdaWord(bda::kKeyboardHead)) return;
  if (std::optional<host::PcKey> key = platform_->PollKey()) PushKey(KeyWord(*key));
}

std::optional<uint16_t> Machine::PeekKey() {
  if (BdaWord(bda::kKeyboardHead) == BdaWord(bda::kKeyboardTail)) PumpHostKeys();
  uint16_t head = BdaWord(bda::kKeyboardHead);
  if (head != BdaWord(bda::kKeyboardTail)) {
    KeyRing ring =
        RingOf(BdaWord(bda::kKeyboardBufferStartPtr), BdaWord(bda::kKeyboardBufferEndPtr));
    if (ring.Contains(head)) return BdaWord(head);
    // A program wrecked the pointers: start over with an empty buffer.
    SetBdaWord(bda::kKeyboardHead, ring.start);
    SetBdaWord(bda::kKeyboardTail, ring.start);
  }
  if (input_exhausted_) return kCtrlCKey;
  return std::nullopt;
}

bool Machine::KeyAvailable() {
  return PeekKey().has_value();
}

uint16_t Machine::ReadKey() {
  for (;;) {
    std::optional<uint16_t> key = PeekKey();
    if (key) {
      uint16_t head = BdaWord(bda::kKeyboardHead);
      last_key_from_buffer_ = head != BdaWord(bda::kKeyboardTail);
      if (last_key_from_buffer_) {
        KeyRing ring =
            RingOf(BdaWord(bda::kKeyboardBufferStartPtr), BdaWord(bda::kKeyboardBufferEndPtr));
        SetBdaWord(bda::kKeyboardHead, ring.Next(head));
      }
      return *key;
    }
    if (!platform_) return kCtrlCKey;  // nobody can ever type: end as Ctrl-C would
    Present();
    SleepMs(kKeyPollSleepMs);
  }
}

void Machine::PutBackKey() {
  // The Ctrl-C of an exhausted keyboard never was in the buffer: moving the head back
  // would bring back a key read long ago.
  if (!last_key_from_buffer_) return;
  KeyRing ring = RingOf(BdaWord(bda::kKeyboardBufferStartPtr), BdaWord(bda::kKeyboardBufferEndPtr));
  uint16_t head = BdaWord(bda::kKeyboardHead);
  if (!ring.Contains(head)) return;
  uint16_t previous = ring.Previous(head);
  if (previous == BdaWord(bda::kKeyboardTail)) return;  // would make a full buffer look empty
  SetBdaWord(bda::kKeyboardHead, previous);
}

void Machine::FlushKeys() {
  SetBdaWord(bda::kKeyboardHead, BdaWord(bda::kKeyboardTail));
  if (platform_) platform_->FlushKeys();
}

// ---- Clock.

uint64_t Machine::NowMs() {
  return platform_ ? platform_->NowMs() : start_ms_;
}

void Machine::SleepMs(uint32_t ms) {
  if (platform_) platform_->SleepMs(ms);
  UpdateTicks();
}

void Machine::UpdateTicks() {
  uint64_t now = NowMs();
  // Ticks that passed between the last update and now, so pokes into the count stay.
  uint64_t before = (last_clock_ms_ - start_ms_) * kPitClockHz / 65536 / 1000;
  uint64_t after = (now - start_ms_) * kPitClockHz / 65536 / 1000;
  last_clock_ms_ = now;
  if (after == before) return;
  uint64_t ticks = uint64_t(memory_[kTickLinear]) | uint64_t(memory_[kTickLinear + 1]) << 8 |
                   uint64_t(memory_[kTickLinear + 2]) << 16 |
                   uint64_t(memory_[kTickLinear + 3]) << 24;
  ticks += after - before;
  if (ticks >= kTicksPerDay) {
    ticks %= kTicksPerDay;
    memory_[kBdaLinear + bda::kMidnightFlag] = 1;
  }
  for (int i = 0; i < 4; ++i) memory_[kTickLinear + i] = uint8_t(ticks >> (8 * i));
}

uint32_t Machine::TickCount() {
  // On the virtual clock a program that busy-waits for the tick count would wait forever:
  // every read that finds no time passed lets a millisecond pass.
  if (virtual_clock_ && platform_ && NowMs() == last_clock_ms_) platform_->SleepMs(1);
  UpdateTicks();
  return uint32_t(memory_[kTickLinear]) | uint32_t(memory_[kTickLinear + 1]) << 8 |
         uint32_t(memory_[kTickLinear + 2]) << 16 | uint32_t(memory_[kTickLinear + 3]) << 24;
}

// ---- Ports.

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case 0x61:
      return port61_;
    case 0x42:
      return uint8_t(pit2_divisor_);
    case 0x3F8:  // serial data: nothing ever arrives
      return 0;
    case 0x3FD:  // line status: transmitter empty, no data ready
      return 0x60;
    case 0x3DA:
    case 0x3BA:  // display status: retrace toggles so waiting loops end
      retrace_ = !retrace_;
      return retrace_ ? 0x09 : 0x00;
    default:
      return 0xFF;
  }
}

void Machine::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x61:
      port61_ = value;
      UpdateSpeaker();
      break;
    case 0x43:
      if ((value >> 6) == 2) {
        uint8_t access = (value >> 4) & 3;
        if (access != 0) {  // 0 latches the count for reading
          pit2_access_ = access;
          pit2_expect_high_ = false;
        }
      }
      break;
    case 0x42:
      if (pit2_access_ == 1) {
        pit2_divisor_ = uint16_t((pit2_divisor_ & 0xFF00) | value);
      } else if (pit2_access_ == 2) {
        pit2_divisor_ = uint16_t(value << 8 | (pit2_divisor_ & 0xFF));
      } else if (!pit2_expect_high_) {
        pit2_latch_low_ = value;
        pit2_expect_high_ = true;
        break;  // the count takes effect with its high byte
      } else {
        pit2_divisor_ = uint16_t(value << 8 | pit2_latch_low_);
        pit2_expect_high_ = false;
      }
      UpdateSpeaker();
      break;
    default:
      break;
  }
}

void Machine::UpdateSpeaker() {
  uint32_t hz = 0;
  if ((port61_ & 3) == 3) {
    uint32_t divisor = pit2_divisor_ == 0 ? 65536 : pit2_divisor_;
    hz = (kPitClockHz + divisor / 2) / divisor;
  }
  if (hz == speaker_hz_) return;
  speaker_hz_ = hz;
  if (platform_) platform_->Tone(hz);
}

// ---- Step hook.

void Machine::SlowStep() {
  steps_ = 0;
  UpdateTicks();
  if (last_clock_ms_ - last_present_ms_ >= kPresentIntervalMs) Present();
}

void Machine::Present() {
  last_present_ms_ = NowMs();
  if (!platform_) return;
  if (presented_generation_ == video_generation_) {
    // Nothing new to show, but the host still gets its turn (window events, a frame it
    // held back), as a zero sleep gives it.
    platform_->SleepMs(0);
    return;
  }
  presented_generation_ = video_generation_;
  platform_->Present();
}

}  // namespace pixrun
