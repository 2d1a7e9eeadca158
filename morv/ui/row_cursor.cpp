/*
 * Tracks the current row from 1 and paints it through two callbacks, one giving the frame's
 * rectangle and one drawing the text. MoveTo wipes the row in row_ before Show overwrites it, and
 * Up and Down go through MoveTo.
 */
#include "morv/ui/row_cursor.h"

#include <algorithm>
#include <utility>

#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {

RowCursor::RowCursor(Ui& ui, int rows, FrameOf frame, DrawRow draw_row)
    : ui_(ui), rows_(rows), frame_(std::move(frame)), draw_row_(std::move(draw_row)) {}

void RowCursor::Frame(int row, int colour) const {
  gfx::Graphics& g = ui_.g;
  const Rect r = frame_(ui_, row);
  SetFullScreenViewport(ui_);
  HideMouse(ui_);
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(ui_, colour);
  g.Rectangle(r.x1, r.y1, r.x2, r.y2);
  ShowMouse(ui_);
}

void RowCursor::Show(int row) {
  // std::clamp needs rows_ to be at least 1. Unlike MoveTo, Show redraws even when the row is
  // unchanged.
  row_ = std::clamp(row, 1, rows_);
  Frame(row_, kRowFrameColour);
  draw_row_(row_, kRowHighlightColour);
}

void RowCursor::MoveTo(int row) {
  row = std::clamp(row, 1, rows_);
  if (row == row_) return;
  Frame(row_, AreaFillColor(ui_));
  draw_row_(row_, kRowPlainColour);
  Show(row);
}

void RowCursor::Hide() {
  Frame(row_, AreaFillColor(ui_));
  draw_row_(row_, kRowPlainColour);
}

void RowCursor::Up() {
  MoveTo(row_ <= 1 ? rows_ : row_ - 1);
}

void RowCursor::Down() {
  MoveTo(row_ >= rows_ ? 1 : row_ + 1);
}

int RowCursor::RowAt(int x, int y) const {
  for (int k = 1; k <= rows_; ++k) {
    // Where frames share an edge, the lower row number wins.
    if (frame_(ui_, k).Contains(x, y)) return k;
  }
  return 0;
}

}  // namespace morv
