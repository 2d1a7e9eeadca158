#include "pixrun/front/terminal_painter.h"

#include <algorithm>

#include "pixrun/screen/cell_colours.h"
#include "pixrun/screen/cp437.h"

namespace pixrun {
namespace {

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the other way round.
int AnsiColour(int pc_colour) {
  return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2);
}

}  // namespace

std::string AnsiColours(uint8_t attribute, bool monochrome) {
  CellColours colours = ColoursOfAttribute(attribute, monochrome);
  int foreground = colours.foreground;
  int background = colours.background;
  bool underline = colours.underline;
  std::string out = "\x1b[0";
  out += foreground >= 8 ? ";" + std::to_string(90 + AnsiColour(foreground & 7))
                         : ";" + std::to_string(30 + AnsiColour(foreground));
  out += background >= 8 ? ";" + std::to_string(100 + AnsiColour(background & 7))
                         : ";" + std::to_string(40 + AnsiColour(background));
  if (underline) out += ";4";
  out += 'm';
  return out;
}

std::string TooSmallNotice(int columns, int rows, int terminal_columns, int terminal_rows) {
  return "Too small: needs " + std::to_string(columns) + "x" + std::to_string(rows) +
         ", terminal is " + std::to_string(terminal_columns) + "x" + std::to_string(terminal_rows);
}

void TerminalPainter::SetTerminalSize(int columns, int rows) {
  if (columns == terminal_columns_ && rows == terminal_rows_) return;
  terminal_columns_ = columns;
  terminal_rows_ = rows;
  Invalidate();
}

std::string TerminalPainter::Paint(const Machine& machine) {
  const VideoModeInfo& info = machine.video().ModeInfo();
  std::string out;
  if (!info.text) {
    // Graphics modes cannot be shown in a terminal: say so once.
    if (mode_ != info.mode) {
      mode_ = info.mode;
      cells_.clear();
      out += "\x1b[0m\x1b[2J\x1b[H(graphics mode " + std::to_string(info.mode) +
             ": use the window to see it)\x1b[?25l";
    }
    return out;
  }
  bool mono = info.mode == 7;
  if (mode_ != info.mode || int(cells_.size()) != info.columns * info.rows) {
    mode_ = info.mode;
    columns_ = info.columns;
    rows_ = info.rows;
    cells_.assign(size_t(columns_) * rows_, Cell{0xFF, 0xFF});
    cursor_state_.clear();
    out += "\x1b[0m\x1b[2J";
    if (TooSmall()) {
      // On the last row, short of its last column (a character there would scroll).
      std::string notice =
          TooSmallNotice(columns_, rows_, terminal_columns_, terminal_rows_)
              .substr(0, size_t(terminal_columns_ > 1 ? terminal_columns_ - 1 : 0));
      out += "\x1b[" + std::to_string(terminal_rows_) + ";1H\x1b[0;7m" + notice + "\x1b[0m";
    }
  }
  // What fits: the whole screen, or its top-left part above the notice.
  int shown_columns = columns_;
  int shown_rows = rows_;
  if (TooSmall()) {
    shown_columns = std::min(columns_, terminal_columns_);
    shown_rows = std::min(rows_, terminal_rows_ - 1);
  }
  uint8_t page = machine.video().ActivePage();
  std::string last_colours;
  for (int row = 0; row < shown_rows; ++row) {
    int next_column = -1;  // where the terminal cursor stands after the last write
    for (int column = 0; column < shown_columns; ++column) {
      uint32_t address = machine.video().TextCellAddress(page, uint8_t(column), uint8_t(row));
      Cell cell{machine.memory().data()[address], machine.memory().data()[address + 1]};
      Cell& old = cells_[size_t(row) * columns_ + column];
      if (cell == old) continue;
      old = cell;
      if (next_column != column) {
        out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
      }
      std::string colours = AnsiColours(cell.attribute, mono);
      if (colours != last_colours) {
        out += colours;
        last_colours = colours;
      }
      AppendUtf8(out, Cp437ToUnicode(cell.character));
      next_column = column + 1;
    }
  }
  if (!last_colours.empty()) out += "\x1b[0m";
  CursorPosition cursor = machine.video().GetCursorPosition(page);
  uint8_t start = machine.video().CursorStartLine();
  bool visible = !(start & 0x20) && (start & 0x1F) <= (machine.video().CursorEndLine() & 0x1F) &&
                 cursor.column < shown_columns && cursor.row < shown_rows;
  std::string cursor_state = visible ? "\x1b[" + std::to_string(cursor.row + 1) + ";" +
                                           std::to_string(cursor.column + 1) + "H\x1b[?25h"
                                     : std::string("\x1b[?25l");
  if (!out.empty() || cursor_state != cursor_state_) {
    out += cursor_state;
    cursor_state_ = cursor_state;
  }
  return out;
}

}  // namespace pixrun
