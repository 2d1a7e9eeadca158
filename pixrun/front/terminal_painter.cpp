#include "pixrun/front/terminal_painter.h"

#include <algorithm>
#include <array>
#include <utility>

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

namespace {

// The PC colour (0..15) nearest to `rgb`.
uint8_t NearestPcColour(host::Rgb rgb) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const host::Rgb& p = host::kEgaPalette[size_t(i)];
    long dr = long(p.r) - rgb.r, dg = long(p.g) - rgb.g, db = long(p.b) - rgb.b;
    long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return uint8_t(best);
}

// The most common PC colour among the frame's pixels [x0, x1) x [y0, y1), and the most
// common other one (-1 when there is none).
std::pair<int, int> CommonColours(const host::FrameView& frame, int x0, int x1, int y0, int y1) {
  std::array<int, 16> counts{};
  std::array<int, 256> nearest;
  nearest.fill(-1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t index = frame.pixels[size_t(y) * frame.stride + x];
      if (nearest[index] < 0) nearest[index] = NearestPcColour(frame.palette[index]);
      ++counts[size_t(nearest[index])];
    }
  }
  int first = 0;
  for (int i = 1; i < 16; ++i) {
    if (counts[size_t(i)] > counts[size_t(first)]) first = i;
  }
  int second = -1;
  for (int i = 0; i < 16; ++i) {
    if (i != first && counts[size_t(i)] > 0 &&
        (second < 0 || counts[size_t(i)] > counts[size_t(second)]))
      second = i;
  }
  return {first, second};
}

}  // namespace

// A graphics-mode cell as a terminal can show it: a character the BIOS drew there (read
// back from the pixels) in the cell's two main colours, or else a half block with the
// main colours of the cell's upper and lower halves: text stays readable, drawings show
// coarsely.
TerminalPainter::Cell TerminalPainter::GraphicsCell(const Machine& machine,
                                                    const host::FrameView& frame, int column,
                                                    int row) const {
  int width = frame.width / columns_, height = frame.height / rows_;
  int x0 = column * width, y0 = row * height;
  CharCell read =
      machine.video().CellAt(machine.video().ActivePage(), uint8_t(column), uint8_t(row));
  if (read.character > ' ') {
    auto [background, foreground] = CommonColours(frame, x0, x0 + width, y0, y0 + height);
    if (foreground < 0) foreground = background ^ 7;
    return {read.character, uint8_t(foreground | background << 4)};
  }
  int top = CommonColours(frame, x0, x0 + width, y0, y0 + height / 2).first;
  int bottom = CommonColours(frame, x0, x0 + width, y0 + height / 2, y0 + height).first;
  if (top == bottom) return {' ', uint8_t(top << 4)};
  return {kUpperHalfBlock, uint8_t(top | bottom << 4)};
}

std::string TerminalPainter::Paint(const Machine& machine) {
  const VideoModeInfo& info = machine.video().ModeInfo();
  std::string out;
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
  bool mono = info.mode == 7;
  host::FrameView frame;
  if (!info.text) {
    if (!renderer_) renderer_ = std::make_unique<ScreenRenderer>(machine);
    frame = renderer_->Render();
  }
  uint8_t page = machine.video().ActivePage();
  std::string last_colours;
  for (int row = 0; row < shown_rows; ++row) {
    int next_column = -1;  // where the terminal cursor stands after the last write
    for (int column = 0; column < shown_columns; ++column) {
      Cell cell;
      if (info.text) {
        uint32_t address = machine.video().TextCellAddress(page, uint8_t(column), uint8_t(row));
        cell = {machine.memory().data()[address], machine.memory().data()[address + 1]};
      } else {
        cell = GraphicsCell(machine, frame, column, row);
      }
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
  bool visible = info.text && !(start & 0x20) &&
                 (start & 0x1F) <= (machine.video().CursorEndLine() & 0x1F) &&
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
