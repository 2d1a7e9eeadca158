#include "pixrun/screen/text_output.h"

#include <algorithm>

#include "pixrun/screen/font_output.h"

namespace pixrun {
namespace {

uint8_t ClampByte(int value) {
  return uint8_t(std::clamp(value, 0, 255));
}

// The other codes below 32, 1 to 7 and 15 to 31, are drawn as characters.
bool IsControl(uint8_t code) {
  return code == 0 || (code >= 8 && code <= 14);
}

}  // namespace

TextScreen::TextScreen(Machine& machine) : machine_(machine) {}

void TextScreen::Reset() {
  state_ = ScreenState{};
  hold_scroll = false;
  // Dropped before SetCursor, which does not reach the BIOS while a font is selected.
  font.reset();
  font_steps = FontSteps{};
  machine_.video().SetVideoMode(0);
  SetCursor(0, 0);
}

bool TextScreen::GraphicsMode() const {
  return !machine_.video().ModeInfo().text;
}

uint8_t TextScreen::FillAttribute() const {
  // Blanks keep only the background: attribute 1Eh fills with 10h.
  return GraphicsMode() ? 0 : uint8_t(state_.attribute & 0xF0);
}

void TextScreen::SetCursor(int column, int row) {
  state_.cursor_column = int16_t(column);
  state_.cursor_row = int16_t(row);
  // With a font the position is in pixels, which the BIOS cursor cannot take.
  if (font) return;
  machine_.video().SetCursorPosition(ClampByte(state_.write_page),
                                     {ClampByte(column), ClampByte(row)});
}

void TextScreen::SetForeground(int colour) {
  state_.attribute = int16_t((state_.attribute & 0xF0) | (colour & 15));
  // Entry 3 of the font's colour map follows the foreground.
  if (font) font->colours[3] = uint8_t(colour);
}

void TextScreen::SetBackground(int colour) {
  state_.attribute = int16_t((state_.attribute & 0x0F) | (colour & 15) << 4);
}

void TextScreen::ClearWindow() {
  ScreenState& s = state_;
  if (s.write_page == s.display_page) {
    machine_.video().ScrollUp(0, FillAttribute(), ClampByte(s.top), ClampByte(s.left),
                              ClampByte(s.bottom), ClampByte(s.right));
  } else {
    // The BIOS scrolls only the page on show: blank a hidden page by writing spaces.
    WriteChar(kCharHome);
    int cells = (s.right - s.left + 1) * (s.bottom - s.top + 1);
    // The last space carries the cursor below the window, but a hidden page does not scroll, and
    // the clear case in WriteChar then homes the cursor.
    for (int i = 0; i < cells; ++i) WriteChar(' ');
  }
}

void TextScreen::WriteChar(uint8_t code) {
  // Ahead of the font branch, so both kinds of output are echoed. A new line also sends line feed,
  // 10.
  if (printer_echo) {
    printer_echo(code);
    if (code == kCharNewLine) printer_echo(10);
  }
  if (font) {
    WriteFontChar(*this, code);
    return;
  }
  ScreenState& s = state_;
  if (!IsControl(code)) {
    // Graphics modes drop the background bits, and bit 7 means exclusive-or: 1Eh with the bit on
    // gives 8Eh.
    uint8_t attribute =
        GraphicsMode() ? uint8_t((s.attribute & 15) | s.xor_bit) : uint8_t(s.attribute);
    machine_.video().WriteCharAttr(ClampByte(s.write_page), code, attribute, 1);
    // The BIOS write leaves the cursor in place, so the character moves it through the advance
    // case.
    code = kCharAdvance;
  }
  switch (code) {
    case kCharBack:
      if (s.cursor_column > s.left) {
        --s.cursor_column;
      } else {
        // From the window's top-left corner this goes above the top row, and the window scrolls
        // down below.
        s.cursor_column = s.right;
        --s.cursor_row;
      }
      break;
    case kCharAdvance:
      if (s.cursor_column < s.right) {
        ++s.cursor_column;
      } else {
        s.cursor_column = s.left;
        s.cursor_row = int16_t(s.cursor_row + s.line_step);
      }
      break;
    case kCharNewLine:
      s.cursor_column = s.left;
      s.cursor_row = int16_t(s.cursor_row + s.line_step);
      break;
    case kCharLineDown:
      ++s.cursor_row;
      break;
    case kCharLineUp:
      --s.cursor_row;
      break;
    case kCharClearWindow:
      // On a hidden page this calls WriteChar again, but only with home and spaces, so it goes no
      // deeper.
      ClearWindow();
      s.cursor_column = s.left;
      s.cursor_row = s.top;
      break;
    case kCharHome:
      s.cursor_column = s.left;
      s.cursor_row = s.top;
      break;
    default:  // 0: only re-position
      break;
  }
  // The window scrolls one line per row the cursor stands beyond it. Done at once: n
  // one-line scrolls are one scroll of n lines, and n at or above the window's height
  // blank it (0 lines), so a huge line step costs no more than a small one.
  bool on_show = s.write_page == s.display_page;
  int height = s.bottom - s.top + 1;
  if (s.cursor_row > s.bottom) {
    int lines = s.cursor_row - s.bottom;
    if (!hold_scroll && on_show) {
      machine_.video().ScrollUp(lines >= height ? 0 : uint8_t(lines), FillAttribute(),
                                ClampByte(s.top), ClampByte(s.left), ClampByte(s.bottom),
                                ClampByte(s.right));
    }
    // Done even when nothing scrolled, so further text overwrites the bottom row.
    s.cursor_row = s.bottom;
  }
  if (s.cursor_row < s.top) {
    int lines = s.top - s.cursor_row;
    if (on_show) {
      machine_.video().ScrollDown(lines >= height ? 0 : uint8_t(lines), FillAttribute(),
                                  ClampByte(s.top), ClampByte(s.left), ClampByte(s.bottom),
                                  ClampByte(s.right));
    }
    s.cursor_row = s.top;
  }
  machine_.video().SetCursorPosition(ClampByte(s.write_page),
                                     {ClampByte(s.cursor_column), ClampByte(s.cursor_row)});
}

void TextScreen::WriteRun(const uint8_t* codes, int count) {
  int i = 0;
  while (i < count) {
    int written = WriteRowRun(codes + i, count - i);
    if (written == 0) {
      WriteChar(codes[i]);
      written = 1;
    }
    i += written;
  }
}

// The leading characters of `codes` that WriteChar would put in the cursor's row without
// wrapping, scrolling or any other effect, written at once; 0 when the next code needs
// WriteChar. That is so in a text mode, without a font or printer echo, with the cursor
// inside the window and the BIOS cursor of the write page where it is.
int TextScreen::WriteRowRun(const uint8_t* codes, int count) {
  if (printer_echo || font) return 0;
  VideoBios& video = machine_.video();
  const VideoModeInfo& info = video.ModeInfo();
  const ScreenState& s = state_;
  if (!info.text || s.write_page < 0 || s.write_page > 255) return 0;
  if (s.cursor_row < s.top || s.cursor_row > s.bottom || s.cursor_column < s.left ||
      s.cursor_column < 0 || s.cursor_row < 0 || s.right >= info.columns ||
      s.cursor_row >= info.rows) {
    return 0;
  }
  uint8_t page = uint8_t(s.write_page);
  CursorPosition at = video.GetCursorPosition(page);
  if (at.column != s.cursor_column || at.row != s.cursor_row) return 0;
  // Each character but one at the window's right edge only moves the cursor on.
  int room = std::min(count, s.right - s.cursor_column);
  int n = 0;
  while (n < room && !IsControl(codes[n])) ++n;
  if (n == 0) return 0;
  video.WriteTextRun(page, codes, n, uint8_t(s.attribute));
  state_.cursor_column = int16_t(s.cursor_column + n);
  video.SetCursorPosition(page, {uint8_t(state_.cursor_column), uint8_t(state_.cursor_row)});
  return n;
}

void TextScreen::WriteText(std::string_view text) {
  for (char c : text) WriteChar(uint8_t(c));
}

void TextScreen::SetMode(int mode, char adapter) {
  // A mode the display does not offer changes nothing: the BIOS would keep its mode, and
  // the window, the columns and `mod` stay with it.
  const uint8_t bios_mode = ClampByte(mode == 5 ? 4 : mode);
  if (FindVideoMode(bios_mode & 0x7F) == nullptr) return;
  ScreenState& s = state_;
  s.cursor_shape = 95;  // the underline character, drawn as the graphics cursor
  font.reset();
  if (adapter == 'c' || adapter == 'm') {
    uint32_t equipment = Linear(0, 0x410);
    uint8_t value = uint8_t(machine_.memory().PeekByte(equipment) & ~0x10);
    if (adapter == 'm') value |= 0x10;
    machine_.memory().PokeByte(equipment, value);
  }
  bool wide = mode == 2 || mode == 3 || mode == 6 || mode >= 14;
  s.max_column = wide ? 79 : 39;
  s.screen_width = int16_t(mode == 6 || mode >= 14 ? 640 : 320);
  s.screen_height = int16_t(mode >= 15 ? 350 : 200);
  s.left = 0;
  s.right = s.max_column;
  s.top = 0;
  s.bottom = s.max_row;
  s.display_page = 0;
  s.write_page = 0;
  s.mode = int16_t(mode);
  machine_.video().SelectPage(0);
  machine_.video().SetVideoMode(bios_mode);
  WriteChar(kCharClearWindow);
  if (mode == 4) machine_.video().SetColourOrPalette(1, 0);
  if (mode == 5) machine_.video().SetColourOrPalette(1, 1);
}

}  // namespace pixrun
