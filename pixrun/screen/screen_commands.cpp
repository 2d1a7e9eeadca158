/*
 * Carries out one sub-command by changing the shared ScreenState and calling the video services.
 * ApplyScreenCommand picks a helper by operation. The cursor is held in cells, or in pixels while
 * a font is selected, so the helpers that place it check screen.font first. Text and boxes go
 * through WriteChar, which also wraps and scrolls; they change hold_scroll for the duration, then
 * restore it and put the cursor back.
 */
#include "pixrun/screen/screen_commands.h"

#include <algorithm>
#include <utility>

#include "pixrun/screen/font_output.h"

namespace pixrun {
namespace {

// 0 and -3 both become 1; with a step of 0 a wrapped line would start again on its own row and
// overwrite itself.
void SetLineStep(TextScreen& screen, int n) {
  screen.state().line_step = int16_t(std::max(n, 1));
}

// Text modes: 0 hides the hardware cursor, 1 is the usual underline, 2 and above a block.
// A negative shape leaves the cursor lines of the previous call.
void SetCursorShape(TextScreen& screen, int n) {
  // Stored before the mode check, because in graphics modes this value is the character
  // ToggleGraphicsCursor draws.
  screen.state().cursor_shape = int16_t(n);
  if (!screen.machine().video().ModeInfo().text || n < 0) return;
  if (n == 0) {
    screen.machine().video().SetCursorType(8, 0);
  } else if (n == 1) {
    screen.machine().video().SetCursorType(6, 7);
  } else {
    screen.machine().video().SetCursorType(0, 8);
  }
}

void SetPages(TextScreen& screen, const ScreenCommand& c) {
  ScreenState& s = screen.state();
  int display = c.args[0];
  s.display_page = int16_t(display);
  // One argument shows and writes the same page; 0 and 1 show page 0 while text goes to page 1.
  s.write_page = int16_t(c.arg_count > 1 ? c.args[1] : display);
  screen.machine().video().SelectPage(uint8_t(std::clamp(display, 0, 255)));
  // The BIOS keeps a cursor for each page, so the new write page needs the position set. SetCursor
  // reads write_page, which is why it is stored first.
  screen.SetCursor(s.cursor_column, s.cursor_row);
}

bool PaletteModes(const ScreenState& s) {
  return s.mode == 4 || s.mode == 5;
}

void SetBackgroundAndBorder(TextScreen& screen, int n) {
  screen.SetBackground(n);
  // The attribute keeps 4 bits of the colour but this call passes 5: 17 gives background 1 in the
  // attribute and 17 here.
  if (PaletteModes(screen.state())) screen.machine().video().SetColourOrPalette(0, uint8_t(n & 31));
}

// Relative to the window's top-left corner, limited to its right and bottom edges.
void GoTo(TextScreen& screen, int x, int y) {
  ScreenState& s = screen.state();
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (screen.font) {
    // Pixel positions, by the font's column and row steps.
    int h = FontCellHeight(s);
    // With left 0, right 39 and a step of 8, x = 5 gives pixel 40, and x = 50 gives 400, limited
    // to 319, the last pixel of the window.
    int column = std::min(s.left * 8 + x * screen.font_steps.column, s.right * 8 + 7);
    int row = std::min(s.top * h + y * screen.font_steps.row, (s.bottom + 1) * h - 1);
    s.cursor_column = int16_t(column);
    s.cursor_row = int16_t(row);
    return;
  }
  screen.SetCursor(std::min(s.left + x, int(s.right)), std::min(s.top + y, int(s.bottom)));
}

TextWindow CurrentWindow(const ScreenState& s) {
  // Filled by position, so the order must match the fields of TextWindow.
  return {s.left, s.right, s.top, s.bottom, s.cursor_column, s.cursor_row};
}

// Columns 0..maximum column with right at or after left; rows 0..24 likewise.
void SetLimitedWindow(ScreenState& s, int l, int r, int t, int b) {
  // Left and top are limited before right and bottom, which use them as lower bounds; std::clamp
  // needs its low bound not above its high one. With 39 as the maximum column, 50 and 10 become 39
  // and 39, a window one column wide.
  s.left = int16_t(std::clamp(l, 0, int(s.max_column)));
  s.right = int16_t(std::clamp(r, int(s.left), int(s.max_column)));
  s.top = int16_t(std::clamp(t, 0, int(s.max_row)));
  s.bottom = int16_t(std::clamp(b, int(s.top), int(s.max_row)));
}

void SetWindow(TextScreen& screen, const ScreenCommand& c) {
  ScreenState& s = screen.state();
  // Saved before the limits change, so that a window command without arguments can bring this
  // window and its cursor back.
  s.saved_window = CurrentWindow(s);
  SetLimitedWindow(s, c.args[0], c.args[1], c.args[2], c.args[3]);
  if (screen.font) {
    s.cursor_column = int16_t(s.left * 8);
    s.cursor_row = int16_t(s.top * FontCellHeight(s));
    return;
  }
  screen.SetCursor(s.left, s.top);
}

void SwapWindow(TextScreen& screen) {
  ScreenState& s = screen.state();
  // Copied out first, as the next line overwrites the saved window. A second swap undoes the
  // first.
  TextWindow previous = s.saved_window;
  s.saved_window = CurrentWindow(s);
  s.left = previous.left;
  s.right = previous.right;
  s.top = previous.top;
  s.bottom = previous.bottom;
  s.cursor_column = previous.cursor_column;
  s.cursor_row = previous.cursor_row;
  if (screen.font) return;
  // SetMode leaves the saved window alone, so one saved with 80 columns may come back in a
  // 40-column mode and has to be limited again.
  SetLimitedWindow(s, s.left, s.right, s.top, s.bottom);
  screen.SetCursor(s.cursor_column, s.cursor_row);
}

// Text at the cursor; `/` starts a new line under the start column. The cursor returns
// to where it was.
void WriteAt(TextScreen& screen, const ScreenCommand& c) {
  ScreenState& s = screen.state();
  int start_column = s.cursor_column, start_row = s.cursor_row;
  int line_row = start_row;
  bool saved_hold = screen.hold_scroll;
  screen.hold_scroll = c.hold_scroll;
  for (char ch : c.text) {
    if (ch == '/') {
      s.cursor_column = int16_t(start_column);
      // Counts from the row where this line began, not from the row that wrapping may have left
      // the cursor on.
      s.cursor_row = int16_t(line_row + 1);
      screen.WriteChar(kCharReposition);  // scrolls when the new line is below the window
      // Without a font, WriteChar pulls a row below the window back to its bottom: with bottom 24,
      // row 25 comes back as 24, and the next line must count from there.
      line_row = s.cursor_row;
      continue;
    }
    screen.WriteChar(uint8_t(ch));
  }
  screen.hold_scroll = saved_hold;
  screen.SetCursor(start_column, start_row);
}

// WriteChar moves the cursor on, so it is placed anew before each character; that lets DrawBox go
// left and upward too.
void PutAt(TextScreen& screen, int column, int row, uint8_t code) {
  screen.SetCursor(column, row);
  screen.WriteChar(code);
}

// A frame, a vertical or a horizontal line from the cursor, never scrolling; the cursor
// returns to where it was.
void DrawBox(TextScreen& screen, const ScreenCommand& c) {
  if (screen.font) return;
  ScreenState& s = screen.state();
  int given_w = std::max(c.args[1], 1), given_h = std::max(c.args[2], 1);
  int column = s.cursor_column, row = s.cursor_row;
  // Cut off at the window's edge: from column 30 with right 39, a width of 20 becomes 10. A cursor
  // beyond the edge still gives 1.
  int w = std::max(std::min(given_w, s.right - column + 1), 1);
  int h = std::max(std::min(given_h, s.bottom - row + 1), 1);
  BoxCharacters box = BoxCharactersFor(c.args[0], s.mode);
  bool saved_hold = screen.hold_scroll;
  // A character in the window's bottom right corner wraps the cursor below the window, which would
  // otherwise scroll the box away.
  screen.hold_scroll = true;
  // Compares the sizes asked for, as w may be 1 only through the cut. A 1 by 1 box fails this test
  // and draws one horizontal character.
  if (w == 1 && given_w < given_h) {
    for (int i = 0; i < h; ++i) PutAt(screen, column, row + i, box.vertical);
  } else if (h > 1) {
    // Goes clockwise from the top left, the loops leaving out the corners; a 2 by 2 box is corners
    // only.
    int right = column + w - 1, bottom = row + h - 1;
    PutAt(screen, column, row, box.top_left);
    for (int x = column + 1; x < right; ++x) PutAt(screen, x, row, box.horizontal);
    PutAt(screen, right, row, box.top_right);
    for (int y = row + 1; y < bottom; ++y) PutAt(screen, right, y, box.vertical);
    PutAt(screen, right, bottom, box.bottom_right);
    for (int x = right - 1; x > column; --x) PutAt(screen, x, bottom, box.horizontal);
    PutAt(screen, column, bottom, box.bottom_left);
    for (int y = bottom - 1; y > row; --y) PutAt(screen, column, y, box.vertical);
  } else {
    for (int i = 0; i < w; ++i) PutAt(screen, column + i, row, box.horizontal);
  }
  screen.hold_scroll = saved_hold;
  screen.SetCursor(column, row);
}

}  // namespace

BoxCharacters BoxCharactersFor(int style, int mode) {
  if (style == 0) {
    uint8_t fill = mode >= 4 && mode <= 6 ? '*' : ' ';
    return {fill, fill, fill, fill, fill, fill};
  }
  // In field order: vertical, horizontal, then the corners clockwise from the top left, so bottom
  // right comes before bottom left.
  if (style == 1) return {179, 196, 218, 191, 217, 192};
  return {186, 205, 201, 187, 188, 200};
}

void ToggleGraphicsCursor(TextScreen& screen) {
  const ScreenState& s = screen.state();
  if (screen.font) {
    ToggleFontCursor(screen);
    return;
  }
  if (screen.machine().video().ModeInfo().text || s.cursor_shape == 0) return;
  // Bit 7 asks the BIOS for exclusive-or in graphics modes: attribute 7 gives 135. For the second
  // call to remove the character, the cursor, page, shape and foreground must be unchanged.
  uint8_t colour = uint8_t((s.attribute & 15) | 128);
  screen.machine().video().WriteCharAttr(uint8_t(std::clamp(int(s.write_page), 0, 255)),
                                         uint8_t(s.cursor_shape), colour, 1);
}

void ApplyScreenCommand(TextScreen& screen, const ScreenCommand& c) {
  ScreenState& s = screen.state();
  int n = c.args[0];
  switch (c.operation) {
    case ScreenOperation::LineStep:
      SetLineStep(screen, n);
      return;
    case ScreenOperation::CursorShape:
      SetCursorShape(screen, n);
      return;
    case ScreenOperation::Pages:
      SetPages(screen, c);
      return;
    case ScreenOperation::ExclusiveOr:
      // Kept as a ready mask, which the character routines OR into the colour; any nonzero
      // argument gives 128.
      s.xor_bit = int16_t(n != 0 ? 128 : 0);
      return;
    case ScreenOperation::Foreground:
      screen.SetForeground(n);
      if (c.arg_count > 1) {
        // The second argument changes what the colour number looks like, so on palette hardware
        // dots already drawn in that colour change too.
        screen.machine().video().SetPaletteRegister(uint8_t(n & 15),
                                                    uint8_t(std::clamp(c.args[1], 0, 255)));
      }
      return;
    case ScreenOperation::Background:
      SetBackgroundAndBorder(screen, n);
      return;
    case ScreenOperation::Border:
      // Unlike Background, this leaves the attribute alone, so later text keeps its background.
      screen.machine().video().SetColourOrPalette(0, uint8_t(n & 31));
      return;
    case ScreenOperation::Mode:
      // Graphics modes get their window and sizes here; drawing in them is the graphics
      // statements' business.
      screen.SetMode(n, c.adapter);
      return;
    case ScreenOperation::GoTo:
      GoTo(screen, n, c.args[1]);
      return;
    case ScreenOperation::Box:
      DrawBox(screen, c);
      return;
    case ScreenOperation::Window:
      if (c.arg_count == 0) {
        SwapWindow(screen);
      } else {
        SetWindow(screen, c);
      }
      return;
    case ScreenOperation::Text:
      WriteAt(screen, c);
      return;
    case ScreenOperation::Delay:
    case ScreenOperation::Erase:
    case ScreenOperation::Moves:
      return;  // the statement does these through other devices
  }
}

}  // namespace pixrun
