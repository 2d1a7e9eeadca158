// Draws the text screen of the machine in a terminal with ANSI colours: code page 437
// as Unicode, the 16 colours as the terminal's 16, only the cells that changed since the
// last paint, and the terminal's cursor where the BIOS cursor is. A cell is one terminal
// column, in 40-column modes too (narrow, but the text reads as text). A terminal smaller
// than the screen shows the screen's top-left part and, on its last row, how large it
// must be; nothing is drawn past its edges, so it never scrolls. Graphics modes show the
// characters drawn in them and, elsewhere, each cell as a half block of the main colours
// of its upper and lower halves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixrun/machine/machine.h"
#include "pixrun/screen/renderer.h"

namespace pixrun {

class TerminalPainter {
 public:
  // The escape text that brings the terminal from the last paint to the screen now
  // (everything on the first call or after Invalidate).
  std::string Paint(const Machine& machine);
  void Invalidate() { cells_.clear(); }
  // The terminal's size in character cells (0: unknown, nothing is cut). A new size
  // repaints everything at the next Paint.
  void SetTerminalSize(int columns, int rows);

 private:
  bool TooSmall() const {
    return terminal_columns_ > 0 && terminal_rows_ > 0 &&
           (terminal_columns_ < columns_ || terminal_rows_ < rows_);
  }

  struct Cell {
    uint8_t character = 0;
    uint8_t attribute = 0;
    bool operator==(const Cell&) const = default;
  };
  static constexpr uint8_t kUpperHalfBlock = 0xDF;  // code page 437
  Cell GraphicsCell(const Machine& machine, const host::FrameView& frame, int column,
                    int row) const;

  std::vector<Cell> cells_;
  std::unique_ptr<ScreenRenderer> renderer_;  // the pixels of the graphics modes
  int columns_ = 0;
  int rows_ = 0;
  int terminal_columns_ = 0;
  int terminal_rows_ = 0;
  uint8_t mode_ = 0xFF;
  std::string cursor_state_;
};

// The notice on the last row of a terminal too small for a `columns` x `rows` screen.
std::string TooSmallNotice(int columns, int rows, int terminal_columns, int terminal_rows);

// "ESC [ ... m" selecting the attribute's colours (mode 7: the monochrome meanings).
std::string AnsiColours(uint8_t attribute, bool monochrome);

}  // namespace pixrun
