// The interpreter's text screen: the one character-output routine all text goes through
// (T text, echoed answers, error reports, boxes), keeping a cursor inside a window of the
// BIOS screen, and the screen state the TS sub-commands change. It writes through the BIOS
// video services of the machine, in whatever video mode is set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "pixrun/core/devices/graphics.h"
#include "pixrun/machine/machine.h"

namespace pixrun {

// Control codes of WriteChar.
inline constexpr uint8_t kCharReposition = 0;  // only re-positions the cursor (and scrolls)
inline constexpr uint8_t kCharBack = 8;
inline constexpr uint8_t kCharAdvance = 9;
inline constexpr uint8_t kCharLineDown = 10;
inline constexpr uint8_t kCharLineUp = 11;
inline constexpr uint8_t kCharClearWindow = 12;
inline constexpr uint8_t kCharNewLine = 13;
inline constexpr uint8_t kCharHome = 14;

struct TextWindow {
  int16_t left = 0, right = 39, top = 0, bottom = 24;
  int16_t cursor_column = 0, cursor_row = 0;
};

// All 16-bit integers as the interpreter keeps them; the TS sub-commands write them.
struct ScreenState {
  int16_t mode = 0;              // BIOS video mode last selected
  int16_t left = 0, right = 39;  // window columns
  int16_t top = 0, bottom = 24;  // window rows
  int16_t cursor_column = 0;     // absolute screen position (pixels in font mode)
  int16_t cursor_row = 0;
  int16_t display_page = 0;
  int16_t write_page = 0;
  int16_t attribute = 7;  // low 4 bits foreground, high 4 bits background
  int16_t line_step = 1;  // rows advanced by a new line
  int16_t xor_bit = 0;    // 0 or 128, OR-ed into colours in graphics modes
  int16_t max_row = 24;
  int16_t max_column = 39;
  TextWindow saved_window;     // the previous window and cursor (TS v)
  int16_t cursor_shape = 1;    // TS c value; in graphics modes the cursor character
  int16_t screen_width = 320;  // pixels of the mode
  int16_t screen_height = 200;
};

// A graphics font selected by NS: its bytes (a string variable's) and what its header
// says, read once when it was selected.
struct GraphicsFont {
  ByteSource bytes;
  int line_height = 8;                            // pixels a new line goes down
  int bytes_per_row = 1;                          // of a glyph row, four pixels a byte
  int rows = 0;                                   // of a glyph
  int glyph_bytes = 1;                            // the advance width and the rows
  std::array<uint8_t, 4> colours = {0, 1, 2, 3};  // entry 0 is transparent
};

// Where TS g puts the cursor in font mode: pixels per column and per row of its
// arguments (the font's header, or NH).
struct FontSteps {
  int column = 8, row = 8;
};

class TextScreen {
 public:
  explicit TextScreen(Machine& machine);

  Machine& machine() { return machine_; }
  ScreenState& state() { return state_; }
  const ScreenState& state() const { return state_; }

  // The start-up state (window rows 0-24, columns 0-39, attribute 7, line step 1, cursor
  // shape 1) and video mode 0.
  void Reset();

  // The write-character routine: codes 0 and 8 to 14 are the controls above, every other
  // code is written at the cursor in the attribute and advances it; the window scrolls
  // when the cursor leaves it (not downward past the bottom while `hold_scroll` is set).
  void WriteChar(uint8_t code);
  void WriteText(std::string_view text);  // every character through WriteChar
  // The codes as WriteChar one after the other would write them; a stretch of characters
  // that stays on the cursor's row of a text mode goes into the page in one go.
  void WriteRun(const uint8_t* codes, int count);

  // Stores the position and sets the BIOS cursor on the write page (not while a graphics
  // font has the output).
  void SetCursor(int column, int row);
  // Attribute low 4 bits = colour AND 15; the font's main colour (entry 3) = colour.
  void SetForeground(int colour);
  void SetBackground(int colour);  // attribute high 4 bits = colour AND 15

  // Sets video mode `mode` with its window, pages, sizes and a cleared window. `adapter`
  // 'c' or 'm' first selects the colour or monochrome display in the equipment byte;
  // 0 leaves it alone. A mode the display does not offer changes nothing.
  void SetMode(int mode, char adapter = 0);

  // Set by the statement loop from modifier H of the current statement: the window does
  // not scroll up while it writes (lines past the bottom overwrite the bottom line).
  bool hold_scroll = false;
  // Option P of the P statement: every written code goes to the printer too.
  std::function<void(uint8_t)> printer_echo;
  // A graphics font (NS): while set, every code goes there instead of the BIOS, and the
  // cursor is kept in pixels.
  std::optional<GraphicsFont> font;
  FontSteps font_steps;

 private:
  bool GraphicsMode() const;
  uint8_t FillAttribute() const;  // background for scrolls: 0 in graphics modes
  void ClearWindow();
  int WriteRowRun(const uint8_t* codes, int count);

  Machine& machine_;
  ScreenState state_;
};

}  // namespace pixrun
