/*
 * Keeps one row of a numbered list marked, asking the owner's callbacks for a row's rectangle and
 * text. Up and Down choose a row and go through MoveTo, which unmarks the old row before Show
 * stores and marks the new one.
 */
#include "morv/ui/row_cursor.h"

#include <algorithm>
#include <utility>

#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {

RowCursor::RowCursor(int rows, FrameOf frame, DrawRow draw_row)
    : rows_(rows), frame_(std::move(frame)), draw_row_(std::move(draw_row)) {}

void RowCursor::Frame(int row, int colour) const {
  gfx::Graphics& g = gfx::G();
  const Rect r = frame_(row);
  SetFullScreenViewport();
  HideMouse();
  g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
  SetDrawColor(colour);
  g.Rectangle(r.x1, r.y1, r.x2, r.y2);
  ShowMouse();
}

void RowCursor::Show(int row) {
  // std::clamp needs rows_ to be at least 1.
  row_ = std::clamp(row, 1, rows_);
  Frame(row_, kRowFrameColour);
  draw_row_(row_, kRowHighlightColour);
}

void RowCursor::MoveTo(int row) {
  row = std::clamp(row, 1, rows_);
  if (row == row_) return;
  Frame(row_, AreaFillColor());
  draw_row_(row_, kRowPlainColour);
  Show(row);
}

// row_ is kept, so a later MoveTo to the same row draws nothing; Show brings the cursor back.
void RowCursor::Hide() {
  Frame(row_, AreaFillColor());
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
    if (frame_(k).Contains(x, y)) return k;
  }
  return 0;
}

}  // namespace morv
