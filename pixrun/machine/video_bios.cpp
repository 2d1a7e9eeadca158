/*
 * Carries out the BIOS video services on emulated memory. Mode, active page, cursor positions and
 * cursor shape are kept in the BIOS data area, not in members, so a program that writes those
 * bytes directly changes what the next service sees; palette, border and EGA planes are members.
 * Most services fetch ModeInfo() first and then take one of three paths: text cells, CGA pixels in
 * two banks at B800h, or EGA pixels in four planes. SetVideoMode prepares the state the others
 * read, and Teletype is built on the character, scroll and cursor services. Methods that change
 * the picture or its state finish with memory_.Touch(), because VideoGeneration() reports the
 * memory's generation.
 */
#include "pixrun/machine/video_bios.h"

#include <algorithm>
#include <cstring>

#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

// Default EGA palette registers: the 16 CGA colours, brown instead of dark yellow.
constexpr std::array<uint8_t, 16> kDefaultPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// BIOS beep of the teletype service.
constexpr uint32_t kBeepHz = 896;
constexpr uint32_t kBeepMs = 500;

// Offset in B800h of pixel row y of the CGA graphics modes: even rows in the first bank,
// odd rows in the second.
uint32_t CgaRowOffset(int y) {
  // A row is 80 bytes in both layouts, 320 pixels of two bits or 640 of one. Row 3 is the second
  // row of the odd bank: 2000h + 1 * 80 = 2050h.
  return uint32_t((y & 1) * 0x2000 + (y >> 1) * 80);
}

// Whether `info` is one of the EGA graphics modes, whose pixels live in the planes.
bool EgaGraphics(const VideoModeInfo& info) {
  return !info.text && info.segment == kEgaGraphicsSegment;
}

// The window of a scroll kept on the screen, and `lines` 0 (or too many) as the whole
// window; false when nothing is left of it.
bool LimitScrollWindow(const VideoModeInfo& info, uint8_t& lines, uint8_t top, uint8_t left,
                       uint8_t& bottom, uint8_t& right) {
  // Only bottom and right are pulled in, and this must come before the comparison: a window that
  // starts off the screen then ends up with top > bottom or left > right and is refused. With 25
  // rows, top 20 and bottom 255 give bottom 24 and height 5, and `lines` of 0 or 9 becomes 5.
  // After a true return `lines` is between 1 and the height, which the scroll loops rely on.
  bottom = std::min<uint8_t>(bottom, info.rows - 1);
  right = std::min<uint8_t>(right, info.columns - 1);
  if (top > bottom || left > right) return false;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  return true;
}

}  // namespace

// Both references are kept, so the memory and the speaker must outlive this object. No mode is set
// here; the palette registers start as zeros and get their defaults from SetVideoMode.
VideoBios::VideoBios(Memory& memory, TimerSpeaker& speaker)
    : memory_(memory), speaker_(speaker), ega_planes_(4 * kEgaPlaneBytes, 0) {}

// The display status ports: retrace toggles with every read, so waiting loops end.
void VideoBios::AttachTo(PortBus& bus) {
  // Both ports share retrace_, so a read of either flips what the next read of either returns; the
  // first read gives 09h (bit 0 display off, bit 3 vertical retrace). The handler captures `this`,
  // so the object must stay in place for as long as the bus can call it.
  auto status = [this] {
    retrace_ = !retrace_;
    return uint8_t(retrace_ ? 0x09 : 0x00);
  };
  bus.Map(0x3DA, status, nullptr);
  bus.Map(0x3BA, status, nullptr);
}

uint8_t VideoBios::VideoMode() const {
  return memory_.BdaByte(bda::kVideoMode);
}

uint8_t VideoBios::ActivePage() const {
  return memory_.BdaByte(bda::kActivePage);
}

// ---- Video services.

const VideoModeInfo& VideoBios::ModeInfo() const {
  // Looked up afresh at each call from the mode byte in memory. The fallback dereferences without
  // a check, so mode 3 must remain in the mode table.
  const VideoModeInfo* info = FindVideoMode(VideoMode());
  if (info) return *info;
  return *FindVideoMode(3);  // a program poked a mode byte the display does not know
}

void VideoBios::ClearVideoMemory(const VideoModeInfo& info) {
  uint32_t first = Linear(info.segment, 0);
  uint32_t length = info.text ? uint32_t(info.pages) * info.page_bytes : 0x10000;
  // A graphics mode asks for a full 64 KiB from its segment, so the length is cut where video
  // memory ends. The subtraction is unsigned: a mode's segment must not start beyond
  // kVideoMemoryEnd.
  length = std::min(length, kVideoMemoryEnd - first);
  if (info.text) {
    // Blank text is not zero bytes: each cell is a space with attribute 07h, light grey on black.
    // The i + 1 test keeps the loop to whole cells.
    for (uint32_t i = 0; i + 1 < length; i += 2) {
      bytes()[first + i] = ' ';
      bytes()[first + i + 1] = 0x07;
    }
  } else {
    std::memset(&bytes()[first], 0, length);
  }
  // For EGA modes the memset above cleared only the window in main memory; the pixels are in the
  // planes, and all the pages there are wiped together.
  if (EgaGraphics(info)) std::fill(ega_planes_.begin(), ega_planes_.end(), 0);
}

void VideoBios::SetVideoMode(uint8_t mode) {
  // Bit 7 is a flag and not part of the number: 83h sets mode 3 and leaves the picture alone. An
  // unknown number returns before anything is written, so the old mode stays whole.
  bool keep_memory = mode & 0x80;
  const VideoModeInfo* info = FindVideoMode(mode & 0x7F);
  if (!info) return;
  memory_.SetBdaByte(bda::kVideoMode, info->mode);
  memory_.SetBdaWord(bda::kColumns, info->columns);
  memory_.SetBdaWord(bda::kPageSize, info->page_bytes);
  memory_.SetBdaWord(bda::kPageStart, 0);
  // All eight cursor slots are reset, whatever number of pages the mode has, because
  // SetCursorPosition accepts any of the eight.
  for (int page = 0; page < 8; ++page) memory_.SetBdaWord(bda::kCursorPositions + 2 * page, 0);
  memory_.SetBdaByte(bda::kActivePage, 0);
  // Programs read the CRT controller's port from here: 3B4h on the monochrome display (mode 7),
  // 3D4h on colour ones.
  memory_.SetBdaWord(bda::kCrtcPort, info->mode == 7 ? 0x3B4 : 0x3D4);
  memory_.SetBdaByte(bda::kRowsMinusOne, uint8_t(info->rows - 1));
  memory_.SetBdaWord(bda::kCharHeight, info->char_height);
  if (info->mode == 7) {
    SetCursorType(11, 12);
  } else {
    SetCursorType(6, 7);
  }
  // Palette, border and CGA palette return to their defaults even when the caller asked to keep
  // the video memory.
  palette_registers_ = kDefaultPalette;
  border_colour_ = 0;
  cga_palette_ = 1;
  if (!keep_memory) ClearVideoMemory(*info);
  memory_.Touch();
}

void VideoBios::SetCursorType(uint8_t start_line, uint8_t end_line) {
  // Start line in the high byte, end line in the low one: 6 and 7 are stored as 0607h. Nothing is
  // masked off, so CursorStartLine and CursorEndLine return exactly the bytes given here.
  memory_.SetBdaWord(bda::kCursorType, uint16_t(start_line << 8 | end_line));
  memory_.Touch();
}

uint8_t VideoBios::CursorStartLine() const {
  return uint8_t(memory_.BdaWord(bda::kCursorType) >> 8);
}
uint8_t VideoBios::CursorEndLine() const {
  return uint8_t(memory_.BdaWord(bda::kCursorType));
}

void VideoBios::SetCursorPosition(uint8_t page, CursorPosition position) {
  // Page numbers wrap at eight, so page 9 means page 1 and the write stays inside the cursor
  // table. Row and column are stored as given, even off the screen; the services that draw at the
  // cursor have to check them.
  page &= 7;
  memory_.SetBdaWord(bda::kCursorPositions + 2 * page,
                     uint16_t(position.row << 8 | position.column));
  memory_.Touch();
}

CursorPosition VideoBios::GetCursorPosition(uint8_t page) const {
  uint16_t word = memory_.BdaWord(bda::kCursorPositions + 2 * (page & 7));
  // The low byte is the column and the high byte the row, which matches the field order of
  // CursorPosition: 184Fh is column 79, row 24.
  return {uint8_t(word), uint8_t(word >> 8)};
}

void VideoBios::SelectPage(uint8_t page) {
  const VideoModeInfo& info = ModeInfo();
  if (page >= info.pages) return;
  memory_.SetBdaByte(bda::kActivePage, page);
  // The page's byte offset within the mode's segment: with pages of 800h bytes, page 3 starts at
  // 1800h.
  memory_.SetBdaWord(bda::kPageStart, uint16_t(page * info.page_bytes));
  memory_.Touch();
}

uint32_t VideoBios::TextCellAddress(uint8_t page, uint8_t column, uint8_t row) const {
  const VideoModeInfo& info = ModeInfo();
  // The page wraps to the mode's page count, but column and row are not checked, so callers must
  // do that. With 40 columns and pages of 800h bytes, page 1, row 2, column 5 gives 800h + (80 +
  // 5) * 2 = 8AAh. The cast below wraps the offset within 64 KiB, as a segment offset does.
  uint32_t offset =
      uint32_t(page % info.pages) * info.page_bytes + (uint32_t(row) * info.columns + column) * 2;
  return Linear(info.segment, uint16_t(offset));
}

void VideoBios::ScrollWindow(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                             uint8_t bottom, uint8_t right) {
  const VideoModeInfo& info = ModeInfo();
  // EGA has to be tested first, since the CGA branch below takes every mode that is not text.
  if (EgaGraphics(info)) {
    ScrollEgaWindow(info, up, lines, attribute, top, left, bottom, right);
    return;
  }
  if (!info.text) {
    ScrollCgaWindow(info, up, lines, attribute, top, left, bottom, right);
    return;
  }
  if (!LimitScrollWindow(info, lines, top, left, bottom, right)) return;
  int height = bottom - top + 1;
  uint8_t page = ActivePage();
  int width_bytes = (right - left + 1) * 2;
  uint32_t first = TextCellAddress(page, left, top);
  // Full width alone is not enough: TextCellAddress can wrap an offset at 64 KiB, so the distance
  // from the first cell to the end of the last one must also equal the window's size before it is
  // treated as one block.
  if (left == 0 && right == info.columns - 1 &&
      TextCellAddress(page, right, bottom) + 2 - first == uint32_t(height * width_bytes)) {
    // Whole rows lie one after the other: the kept ones move in one go.
    int kept_bytes = (height - lines) * width_bytes;
    uint32_t moved = uint32_t(lines) * uint32_t(width_bytes);
    uint8_t* window = &bytes()[first];
    uint8_t* blank = window;
    // Source and target overlap, hence memmove. Scrolling 25 rows of 80 columns up by one keeps 24
    // * 160 = 3840 bytes and blanks the 160 after them; scrolling down leaves the blank part at
    // the start of the window.
    if (up) {
      std::memmove(window, window + moved, size_t(kept_bytes));
      blank = window + kept_bytes;
    } else {
      std::memmove(window + moved, window, size_t(kept_bytes));
    }
    for (uint32_t b = 0; b < moved; b += 2) {
      blank[b] = ' ';
      blank[b + 1] = attribute;
    }
    memory_.Touch();
    return;
  }
  // Rows are visited from the edge the text moves towards, so each source row is read before it is
  // overwritten. Scrolling rows 5 to 9 up by 2 copies 7, 8, 9 to 5, 6, 7 and then blanks 8 and 9.
  // For the blanked rows `source` may lie outside the window, but it is not used.
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int source = up ? row + lines : row - lines;
    uint8_t* target = &bytes()[TextCellAddress(page, left, uint8_t(row))];
    if (i < height - lines) {
      std::memmove(target, &bytes()[TextCellAddress(page, left, uint8_t(source))], width_bytes);
    } else {
      for (int b = 0; b < width_bytes; b += 2) {
        target[b] = ' ';
        target[b + 1] = attribute;
      }
    }
  }
  memory_.Touch();
}

void VideoBios::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                         uint8_t bottom, uint8_t right) {
  ScrollWindow(true, lines, attribute, top, left, bottom, right);
}

void VideoBios::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                           uint8_t bottom, uint8_t right) {
  ScrollWindow(false, lines, attribute, top, left, bottom, right);
}

CharCell VideoBios::ReadCharAttr(uint8_t page) {
  const VideoModeInfo& info = ModeInfo();
  // The CGA graphics modes have a single picture, so the page asked for is ignored and page 0's
  // cursor is used. A cursor off the screen gives character 0 with attribute 0.
  uint8_t graphics_page = EgaGraphics(info) ? page : 0;
  CursorPosition at = GetCursorPosition(info.text ? page : graphics_page);
  if (!info.text) return CellAt(graphics_page, at.column, at.row);
  if (at.column >= info.columns || at.row >= info.rows) return {};
  uint32_t address = TextCellAddress(page, at.column, at.row);
  return {bytes()[address], bytes()[address + 1]};
}

void VideoBios::WriteCharacters(uint8_t page, uint8_t character, std::optional<uint8_t> attribute,
                                uint16_t count) {
  const VideoModeInfo& info = ModeInfo();
  if (!info.text) {
    // Graphics modes have no attribute to keep: 0Ah draws in colour 1.
    if (EgaGraphics(info)) {
      DrawEgaCharacters(info, page, character, attribute.value_or(1), count);
    } else {
      DrawCgaCharacters(info, character, attribute.value_or(1), count);
    }
    return;
  }
  CursorPosition at = GetCursorPosition(page);
  if (at.column >= info.columns || at.row >= info.rows) return;
  // Consecutive cells from the cursor, never past the end of the page.
  uint32_t first_cell = uint32_t(at.row) * info.columns + at.column;
  uint32_t cells = uint32_t(info.columns) * info.rows;
  // The run flows on from row to row but stops at the page's last cell: in 80 x 25 with the cursor
  // at row 24, column 70, first_cell is 1990, and a count of 100 ends at 2000 after ten cells.
  uint32_t end = std::min<uint32_t>(first_cell + count, cells);
  uint32_t address = TextCellAddress(page, at.column, at.row);
  for (uint32_t cell = first_cell; cell < end; ++cell, address += 2) {
    bytes()[address] = character;
    // Without an attribute (0Ah) only the even byte changes, and the cell keeps its colour.
    if (attribute) bytes()[address + 1] = *attribute;
  }
  memory_.Touch();
}

void VideoBios::WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count) {
  WriteCharacters(page, character, attribute, count);
}

void VideoBios::WriteTextRun(uint8_t page, const uint8_t* characters, int count,
                             uint8_t attribute) {
  const VideoModeInfo& info = ModeInfo();
  CursorPosition at = GetCursorPosition(page);
  if (!info.text || at.row >= info.rows) return;
  // Cut at the end of the row: from column 75 of 80 at most 5 characters are written. A cursor
  // beyond the last column makes the count negative, and the loop does not run.
  count = std::min(count, info.columns - at.column);
  uint32_t address = TextCellAddress(page, at.column, at.row);
  for (int i = 0; i < count; ++i, address += 2) {
    bytes()[address] = characters[i];
    bytes()[address + 1] = attribute;
  }
  memory_.Touch();
}

void VideoBios::WriteCharOnly(uint8_t page, uint8_t character, uint16_t count) {
  WriteCharacters(page, character, std::nullopt, count);
}

void VideoBios::Teletype(uint8_t character) {
  const VideoModeInfo& info = ModeInfo();
  uint8_t page = ActivePage();
  CursorPosition at = GetCursorPosition(page);
  // Working copies, clamped to the screen; the cursor in memory is not rewritten until the end.
  // BEL returns before that and leaves it untouched.
  int column = std::min<int>(at.column, info.columns - 1);
  int row = std::min<int>(at.row, info.rows - 1);
  switch (character) {
    case 7:
      speaker_.Beep(kBeepHz, kBeepMs);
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
      // WriteCharOnly draws at the cursor stored in memory, so it must run before
      // SetCursorPosition below moves that cursor on.
      WriteCharOnly(page, character, 1);
      if (++column >= info.columns) {
        column = 0;
        ++row;
      }
      break;
  }
  // Row started at most at the last line and grew by at most one, so scrolling a single line is
  // enough. The attribute is read before the scroll, which would replace that cell.
  if (row >= info.rows) {
    row = info.rows - 1;
    // The new line takes the colour of the cell the cursor stands on.
    uint8_t attribute =
        info.text ? bytes()[TextCellAddress(page, uint8_t(column), uint8_t(row)) + 1] : 0;
    ScrollWindow(true, 1, attribute, 0, 0, uint8_t(info.rows - 1), uint8_t(info.columns - 1));
  }
  SetCursorPosition(page, {uint8_t(column), uint8_t(row)});
}

// ---- Text in the graphics modes (4, 5: two bits a pixel; 6: one bit; 0Dh to 10h: four
// planes), as the BIOS draws it: 8 x 8 glyphs, characters 0-127 from the ROM font, 128-255
// from the table that interrupt vector 1Fh points to (the ROM shapes while it is not set);
// the 350-line modes use the 8 x 14 ROM glyphs, whose cells fill their 25 rows.

const uint8_t* VideoBios::GraphicsGlyph(const VideoModeInfo& info, uint8_t character) const {
  // The result points at 14 bytes here and at 8 on the other paths; callers read char_height bytes
  // or fewer. It may point straight into emulated memory, so a font that a program changes there
  // shows up in the next glyph drawn.
  if (info.char_height == 14) return Glyph8x14(character);
  if (character < 128) {
    return &bytes()[Linear(kRomSegment, uint16_t(kRomFont8x8Offset + 8 * character))];
  }
  // Vector 1Fh is at 4 * 1Fh = 7Ch, offset word first, then segment, low bytes first. Bytes 00 01
  // 00 20 mean 2000:0100, and character 130, the third in the table, is at 2000:0110. A glyph that
  // would run past the end of memory is replaced by the built-in shape.
  uint32_t vector = Linear(0, 0x7C);
  uint16_t table_offset = uint16_t(bytes()[vector] | bytes()[vector + 1] << 8);
  uint16_t table_segment = uint16_t(bytes()[vector + 2] | bytes()[vector + 3] << 8);
  if (table_offset == 0 && table_segment == 0) return Glyph8x8(character);
  uint32_t address = Linear(table_segment, uint16_t(table_offset + 8 * (character - 128)));
  if (address + 8 > kMemoryBytes) return Glyph8x8(character);
  return &bytes()[address];
}

CharCell VideoBios::CellAt(uint8_t page, uint8_t column, uint8_t row) const {
  const VideoModeInfo& info = ModeInfo();
  if (column >= info.columns || row >= info.rows) return {};
  if (info.text) {
    uint32_t address = TextCellAddress(page, column, row);
    return {bytes()[address], bytes()[address + 1]};
  }
  // As the BIOS reads a character back in graphics mode: the cell's pixels that are not
  // background form a pattern, looked up among the glyphs; no match gives code 0.
  std::array<uint8_t, 14> pattern{};
  // The first pixel found that is not background, scanning from the top left, gives the colour; 0
  // doubles as the sign that the cell is empty.
  uint8_t colour = 0;
  int height = info.char_height;
  if (EgaGraphics(info)) {
    uint8_t shown = uint8_t(std::min<int>(page, info.pages - 1));
    for (int r = 0; r < height; ++r) {
      for (int b = 0; b < 8; ++b) {
        uint8_t pixel = EgaPixel(info, shown, column * 8 + b, row * height + r);
        if (pixel) {
          pattern[r] |= uint8_t(0x80 >> b);
          if (!colour) colour = pixel;
        }
      }
    }
  }
  const uint8_t* video = &bytes()[Linear(kColourTextSegment, 0)];
  bool two_bits = info.colours == 4;
  for (int r = 0; r < 8 && !EgaGraphics(info); ++r) {
    uint32_t offset = CgaRowOffset(row * 8 + r);
    if (two_bits) {
      // The cell's two bytes are joined with the leftmost pixel in bits 15 and 14. If they read
      // C000h, pixel 0 is colour 3 and the rest are background, so the pattern row is 80h.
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
  // An empty cell is answered before the search, which would otherwise return the lowest code with
  // a blank glyph. Below, too, the lowest code wins when several glyphs look the same.
  if (!colour) return {' ', 0};
  for (int code = 0; code < 256; ++code) {
    if (std::memcmp(GraphicsGlyph(info, uint8_t(code)), pattern.data(), height) == 0) {
      return {uint8_t(code), colour};
    }
  }
  return {0, colour};
}

void VideoBios::DrawCgaCharacters(const VideoModeInfo& info, uint8_t character, uint8_t colour,
                                  uint16_t count) {
  CursorPosition at = GetCursorPosition(0);
  if (at.column >= info.columns || at.row >= info.rows) return;
  const uint8_t* glyph = GraphicsGlyph(info, character);
  bool two_bits = info.colours == 4;
  bool exclusive = colour & 0x80;
  uint8_t* video = &bytes()[Linear(kColourTextSegment, 0)];
  int column = at.column, row = at.row;
  // The run wraps at the right edge and ends at the bottom of the screen, without scrolling and
  // without moving the cursor.
  for (uint16_t n = 0; n < count && row < info.rows; ++n) {
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = glyph[r];
      uint32_t offset = CgaRowOffset(row * 8 + r);
      if (two_bits) {
        // Each glyph bit becomes two pixel bits of the colour.
        uint16_t wide = 0;
        for (int b = 0; b < 8; ++b) {
          // Glyph bits C0h in colour 2 give 8000h + 2000h = A000h, so the cell's bytes become A0h
          // and 00h.
          if (bits & (0x80 >> b)) wide |= uint16_t((colour & 3) << (14 - 2 * b));
        }
        uint8_t* cell = video + offset + column * 2;
        // A plain draw replaces the whole cell, background included; with exclusive or, drawing
        // the same glyph twice restores the picture.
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
  memory_.Touch();
}

void VideoBios::DrawEgaCharacters(const VideoModeInfo& info, uint8_t page, uint8_t character,
                                  uint8_t colour, uint16_t count) {
  // Clamped before the cursor is fetched, so that the cursor and the pixels belong to the same
  // page.
  page = uint8_t(std::min<int>(page, info.pages - 1));
  CursorPosition at = GetCursorPosition(page);
  if (at.column >= info.columns || at.row >= info.rows) return;
  const uint8_t* glyph = GraphicsGlyph(info, character);
  bool exclusive = colour & 0x80;
  int height = info.char_height;
  int column = at.column, row = at.row;
  for (uint16_t n = 0; n < count && row < info.rows; ++n) {
    for (int r = 0; r < height; ++r) {
      for (int b = 0; b < 8; ++b) {
        bool set = glyph[r] & (0x80 >> b);
        int x = column * 8 + b, y = row * height + r;
        if (exclusive) {
          // `colour` still carries bit 7, which tells PutEgaPixel to flip; clear glyph bits leave
          // the picture as it is. In a plain draw they are painted in colour 0.
          if (set) PutEgaPixel(info, page, x, y, colour);
        } else {
          PutEgaPixel(info, page, x, y, set ? uint8_t(colour & 15) : 0);
        }
      }
    }
    if (++column >= info.columns) {
      column = 0;
      ++row;
    }
  }
  memory_.Touch();
}

void VideoBios::ScrollEgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                                uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  if (!LimitScrollWindow(info, lines, top, left, bottom, right)) return;
  int height = bottom - top + 1;
  int row_bytes = info.width_px / 8;
  int cell_rows = info.char_height;
  int width_bytes = right - left + 1;
  uint32_t page_start = uint32_t(ActivePage() % info.pages) * info.page_bytes;
  for (int plane = 0; plane < 4; ++plane) {
    // A cell is eight pixels wide, one byte in each plane, so `left` is directly a byte offset.
    uint8_t* base = &ega_planes_[plane * kEgaPlaneBytes + page_start + left];
    // Each plane holds one bit of the colour: colour 5 fills planes 0 and 2 with FFh and planes 1
    // and 3 with 0.
    uint8_t fill = (colour >> plane) & 1 ? 0xFF : 0;
    for (int i = 0; i < height; ++i) {
      int text_row = up ? top + i : bottom - i;
      int source = up ? text_row + lines : text_row - lines;
      // The scan lines within a cell may be copied in any order, because `lines` is at least 1 and
      // the source is a whole text row away; only the order of the text rows matters, as in
      // ScrollWindow.
      for (int r = 0; r < cell_rows; ++r) {
        uint8_t* target = base + (text_row * cell_rows + r) * row_bytes;
        if (i < height - lines) {
          std::memmove(target, base + (source * cell_rows + r) * row_bytes, width_bytes);
        } else {
          std::memset(target, fill, width_bytes);
        }
      }
    }
  }
  memory_.Touch();
}

void VideoBios::PutEgaPixel(const VideoModeInfo& info, uint8_t page, int x, int y, uint8_t colour) {
  // In a 320-pixel mode, x = 10, y = 1 on page 0 is byte 40 + 1 = 41, bit 20h. Offsets wrap at 64
  // KiB, so a write cannot spill into the next plane. EgaPixel repeats this addressing, and the
  // two must stay in step.
  uint32_t offset = uint32_t(page) * info.page_bytes + uint32_t(y) * (info.width_px / 8) + x / 8;
  uint8_t bit = uint8_t(0x80 >> (x & 7));
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t& cell = ega_planes_[plane * kEgaPlaneBytes + (offset & 0xFFFF)];
    bool on = (colour >> plane) & 1;
    if (colour & 0x80) {
      if (on) cell ^= bit;
    } else {
      // A plain write also clears the planes whose colour bit is 0; otherwise the old colour would
      // mix with the new one.
      cell = on ? uint8_t(cell | bit) : uint8_t(cell & ~bit);
    }
  }
}

uint8_t VideoBios::EgaPixel(const VideoModeInfo& info, uint8_t page, int x, int y) const {
  uint32_t offset = uint32_t(page) * info.page_bytes + uint32_t(y) * (info.width_px / 8) + x / 8;
  uint8_t bit = uint8_t(0x80 >> (x & 7));
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if (ega_planes_[plane * kEgaPlaneBytes + (offset & 0xFFFF)] & bit)
      colour |= uint8_t(1 << plane);
  }
  return colour;
}

void VideoBios::ScrollCgaWindow(const VideoModeInfo& info, bool up, uint8_t lines, uint8_t colour,
                                uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  if (!LimitScrollWindow(info, lines, top, left, bottom, right)) return;
  int height = bottom - top + 1;
  int bytes_per_cell = info.colours == 4 ? 2 : 1;
  // Multiplying by 55h repeats the two-bit colour over the byte's four pixels: colour 2 gives AAh.
  uint8_t fill = info.colours == 4 ? uint8_t((colour & 3) * 0x55) : ((colour & 1) ? 0xFF : 0);
  uint8_t* video = &bytes()[Linear(kColourTextSegment, 0)];
  int first_byte = left * bytes_per_cell;
  int width_bytes = (right - left + 1) * bytes_per_cell;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int source = up ? row + lines : row - lines;
    for (int r = 0; r < 8; ++r) {
      // The offset is worked out for each scan line because neighbouring lines lie in different
      // banks, so a text row is not one block of memory.
      uint8_t* target = video + CgaRowOffset(row * 8 + r) + first_byte;
      if (i < height - lines) {
        std::memmove(target, video + CgaRowOffset(source * 8 + r) + first_byte, width_bytes);
      } else {
        std::memset(target, fill, width_bytes);
      }
    }
  }
  memory_.Touch();
}

void VideoBios::WriteDot(int x, int y, uint8_t colour) {
  const VideoModeInfo& info = ModeInfo();
  if (info.text) return;
  if (x < 0 || y < 0 || x >= info.width_px || y >= info.height_px) return;
  if (EgaGraphics(info)) {
    // Bit 7 passes through for the exclusive or. The two-colour mode keeps only colour bits 0 and
    // 2; DotValue uses the same masks without bit 7.
    PutEgaPixel(info, 0, x, y, colour & (info.colours == 2 ? 0x85 : 0x8F));
    memory_.Touch();
    return;
  }
  int bits = info.colours == 4 ? 2 : 1;
  int per_byte = 8 / bits;
  uint8_t& cell = bytes()[Linear(kColourTextSegment, 0) + CgaRowOffset(y) + x / per_byte];
  // The leftmost pixel is in the highest bits. With two bits a pixel, x = 5 is in byte 1 with
  // shift (4 - 1 - 1) * 2 = 4 and mask 30h, so colour 2 is written as 20h.
  int shift = (per_byte - 1 - x % per_byte) * bits;
  uint8_t mask = uint8_t(((1 << bits) - 1) << shift);
  uint8_t value = uint8_t((colour << shift) & mask);
  cell = (colour & 0x80) ? uint8_t(cell ^ value) : uint8_t((cell & ~mask) | value);
  memory_.Touch();
}

uint8_t VideoBios::ReadDot(int x, int y) const {
  const VideoModeInfo& info = ModeInfo();
  if (info.text) return 0;
  if (x < 0 || y < 0 || x >= info.width_px || y >= info.height_px) return 0;
  if (EgaGraphics(info)) return EgaPixel(info, 0, x, y);
  int bits = info.colours == 4 ? 2 : 1;
  int per_byte = 8 / bits;
  uint8_t cell = bytes()[Linear(kColourTextSegment, 0) + CgaRowOffset(y) + x / per_byte];
  int shift = (per_byte - 1 - x % per_byte) * bits;
  return uint8_t((cell >> shift) & ((1 << bits) - 1));
}

uint8_t VideoBios::DotValue(uint8_t colour) const {
  const VideoModeInfo& info = ModeInfo();
  if (info.text) return 0;
  if (EgaGraphics(info)) return uint8_t(colour & (info.colours == 2 ? 0x05 : 0x0F));
  // `colours` is 4 or 2 here, so one less is the mask of the pixel's bits, 3 or 1.
  return uint8_t(colour & (info.colours - 1));
}

void VideoBios::SetColourOrPalette(uint8_t bh, uint8_t bl) {
  if (bh == 0) {
    // Five bits go to the border, but only the low four choose palette register 0 in EGA modes: BL
    // = 1Ch gives border 1Ch and register 0 = 3Ch, the default of colour 12.
    border_colour_ = bl & 0x1F;
    if (EgaGraphics(ModeInfo())) palette_registers_[0] = kDefaultPalette[bl & 15];
  } else if (bh == 1) {
    cga_palette_ = bl & 1;
  }
  memory_.Touch();
}

void VideoBios::SetPaletteRegister(uint8_t reg, uint8_t colour) {
  // Register numbers from 16 up are ignored, and the colour is cut to its six bits.
  if (reg < 16) palette_registers_[reg] = colour & 0x3F;
  memory_.Touch();
}

}  // namespace pixrun
