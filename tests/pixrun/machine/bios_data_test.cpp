// Memory, ROM bytes and the BIOS data area as set-mode leaves it.
#include <gtest/gtest.h>

#include <cstring>

#include "pixrun/machine/glyphs.h"
#include "pixrun/machine/machine.h"

namespace pixrun {
namespace {

// Reads a 16-bit field of the BIOS data area by its offset. Fields checked as single bytes, such
// as the video mode, go through PeekByte instead, since a word read would take in the neighbouring
// byte.
uint16_t Bda(Machine& m, uint16_t offset) {
  return m.memory().PeekWord(kBiosDataSegment, offset);
}

// A segment counts in 16-byte steps: 0x1234 * 16 + 0x0010 = 0x12350, so the byte poked by segment
// and offset is read back by its linear address.
TEST(MachineMemory, SegmentAndLinearAddressesMeetAndWrapAtOneMegabyte) {
  Machine m(nullptr);
  m.memory().PokeByte(0x1234, 0x0010, 0xAB);
  EXPECT_EQ(m.memory().PeekByte(0x12350), 0xAB);
  // FFFF:0010 is linear 0 on an 8086.
  m.memory().PokeByte(0xFFFF, 0x0010, 0x5A);
  // The 0x5A stays at address 0 and serves as the high byte of the wrapped word read below.
  EXPECT_EQ(m.memory().PeekByte(0u), 0x5A);
  // A word at the very top wraps its high byte to address 0.
  EXPECT_EQ(m.memory().PeekWord(0xFFFFFu), uint16_t(0x5A << 8 | m.memory().PeekByte(0xFFFFFu)));
}

TEST(MachineMemory, RomHoldsModelByteAndFontAndIgnoresWrites) {
  Machine m(nullptr);
  EXPECT_EQ(m.memory().PeekByte(0xF000, 0xFFFE), kModelByte);
  EXPECT_EQ(m.ModelByte(), 0xFC);
  m.memory().PokeByte(0xF000, 0xFFFE, 0x00);
  EXPECT_EQ(m.ModelByte(), 0xFC);
  // Each glyph takes 8 bytes, one a row, so 'A' (65) starts 0x208 bytes into the font, at
  // F000:FC76.
  EXPECT_EQ(std::memcmp(m.memory().data() + Linear(0xF000, 0xFA6E + 8 * 'A'), Glyph8x8('A'), 8), 0);
  Machine pcjr(nullptr, {.model_byte = 0xFD});
  EXPECT_EQ(pcjr.ModelByte(), 0xFD);
}

TEST(MachineBios, StartsInColourTextWithAnEmptyKeyboardBuffer) {
  Machine m(nullptr, {.initial_ticks = 1234});
  EXPECT_EQ(m.video().VideoMode(), 3);
  // Bits 4 and 5 of the equipment word give the initial display: 0x20 is 80-column colour, 0x30
  // monochrome.
  EXPECT_EQ(Bda(m, bda::kEquipmentWord) & 0x30, 0x20);
  EXPECT_EQ(m.memory().PeekByte(0x0000, 0x0410) & 0x30, 0x20);  // the same byte as 0040:0010
  EXPECT_EQ(m.memory().PeekWord(0x0000, 0x0413), 640);          // kilobytes of conventional memory
  // Equal head and tail mean an empty ring. The pointers are offsets in the BIOS data segment, and
  // 0x1E up to 0x3E leaves room for 16 two-byte keys.
  EXPECT_EQ(Bda(m, bda::kKeyboardHead), 0x1E);
  EXPECT_EQ(Bda(m, bda::kKeyboardTail), 0x1E);
  EXPECT_EQ(Bda(m, bda::kKeyboardBufferStartPtr), 0x1E);
  EXPECT_EQ(Bda(m, bda::kKeyboardBufferEndPtr), 0x3E);
  EXPECT_EQ(m.timer().TickCount(), 1234u);

  Machine mono(nullptr, {.monochrome = true});
  EXPECT_EQ(mono.video().VideoMode(), 7);
  EXPECT_EQ(Bda(mono, bda::kEquipmentWord) & 0x30, 0x30);
}

// What the data area must hold after a mode is set. In graphics modes the columns are still
// character cells: mode 4 has 320 / 8 = 40.
struct ModeCase {
  uint8_t mode;
  uint16_t columns, page_size, crtc;
  uint8_t char_height;
  uint16_t segment;
  bool text;
};

TEST(MachineBios, SetModeFillsTheVideoFieldsAndClearsTheScreen) {
  const ModeCase cases[] = {
      {0, 40, 0x800, 0x3D4, 8, 0xB800, true},    {1, 40, 0x800, 0x3D4, 8, 0xB800, true},
      {2, 80, 0x1000, 0x3D4, 8, 0xB800, true},   {3, 80, 0x1000, 0x3D4, 8, 0xB800, true},
      {7, 80, 0x1000, 0x3B4, 14, 0xB000, true},  {4, 40, 0x4000, 0x3D4, 8, 0xB800, false},
      {6, 80, 0x4000, 0x3D4, 8, 0xB800, false},  {13, 40, 0x2000, 0x3D4, 8, 0xA000, false},
      {14, 80, 0x4000, 0x3D4, 8, 0xA000, false}, {16, 80, 0x8000, 0x3D4, 14, 0xA000, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Machine m(nullptr);
    // Cursors, page and video memory are made non-zero first; otherwise the zero and blank checks
    // below would pass even if setting the mode reset nothing.
    m.video().SetCursorPosition(0, {5, 6});
    m.video().SetCursorPosition(3, {7, 8});
    m.video().SelectPage(1);
    m.memory().PokeByte(c.segment, 0, 'X');
    m.video().SetVideoMode(c.mode);
    EXPECT_EQ(m.memory().PeekByte(kBiosDataSegment, bda::kVideoMode), c.mode);
    EXPECT_EQ(Bda(m, bda::kColumns), c.columns);
    EXPECT_EQ(Bda(m, bda::kPageSize), c.page_size);
    EXPECT_EQ(Bda(m, bda::kPageStart), 0);
    EXPECT_EQ(Bda(m, bda::kCrtcPort), c.crtc);
    EXPECT_EQ(Bda(m, bda::kCharHeight), c.char_height);
    EXPECT_EQ(m.memory().PeekByte(kBiosDataSegment, bda::kRowsMinusOne), 24);
    EXPECT_EQ(m.video().ActivePage(), 0);
    // Each page's cursor is one word, hence the step of 2. All eight slots must be zero, also in
    // modes with fewer pages.
    for (int page = 0; page < 8; ++page) EXPECT_EQ(Bda(m, bda::kCursorPositions + 2 * page), 0);
    EXPECT_EQ(m.video().ModeInfo().segment, c.segment);
    if (c.text) {
      EXPECT_EQ(m.memory().PeekWord(c.segment, 0), 0x0720);  // blank, light grey on black
    } else {
      EXPECT_EQ(m.memory().PeekByte(c.segment, 0), 0);
    }
  }
}

TEST(MachineBios, ModeWithHighBitKeepsVideoMemoryAndUnknownModeIsIgnored) {
  Machine m(nullptr);
  m.memory().PokeByte(0xB800, 0, 'K');
  // The high bit only asks for memory to be kept; the mode stored is 1, not 0x81.
  m.video().SetVideoMode(0x80 | 1);
  EXPECT_EQ(m.video().VideoMode(), 1);
  EXPECT_EQ(m.memory().PeekByte(0xB800, 0), 'K');
  m.video().SetVideoMode(8);
  EXPECT_EQ(m.video().VideoMode(), 1);
  EXPECT_EQ(m.memory().PeekByte(0xB800, 0), 'K');
}

TEST(MachineBios, PagesMoveTheActivePageAndItsStart) {
  Machine m(nullptr);
  m.video().SetVideoMode(0);
  m.video().SelectPage(2);
  EXPECT_EQ(m.video().ActivePage(), 2);
  EXPECT_EQ(Bda(m, bda::kPageStart), 0x1000);
  m.video().SetCursorPosition(2, {3, 1});
  m.video().WriteCharAttr(2, 'P', 0x4F, 1);
  // Page 2 starts at 2 * 0x800 = 0x1000; row 1, column 3 is cell 43, two bytes each, so the cell
  // lies at 0xB8000 + 0x1056.
  uint32_t cell = Linear(0xB800, 2 * 0x800 + (1 * 40 + 3) * 2);
  EXPECT_EQ(m.memory().PeekByte(cell), 'P');
  EXPECT_EQ(m.memory().PeekByte(cell + 1), 0x4F);
  EXPECT_EQ(m.video().TextCellAddress(2, 3, 1), cell);
  m.video().SelectPage(8);  // mode 0 has pages 0 to 7
  EXPECT_EQ(m.video().ActivePage(), 2);
  EXPECT_EQ(m.video().GetCursorPosition(2).column, 3);
  EXPECT_EQ(m.video().GetCursorPosition(2).row, 1);
  // Page 2's word is 4 bytes in, with the row in the high byte and the column in the low one.
  EXPECT_EQ(Bda(m, bda::kCursorPositions + 4), 0x0103);
}

TEST(MachineBios, CursorTypeLivesInTheDataArea) {
  Machine m(nullptr);
  m.video().SetCursorType(8, 0);
  // The start line is the high byte and the end line the low one. A start below the end line on
  // screen is stored as given.
  EXPECT_EQ(Bda(m, bda::kCursorType), 0x0800);
  EXPECT_EQ(m.video().CursorStartLine(), 8);
  EXPECT_EQ(m.video().CursorEndLine(), 0);
}

}  // namespace
}  // namespace pixrun
