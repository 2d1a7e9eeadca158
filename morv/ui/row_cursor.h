// The cursor of a list of numbered rows (the database lists): a frame around the row it
// stands on, whose text is drawn highlighted. Moving it erases the old frame in the
// background colour and redraws the old row plainly, then frames the new row in colour
// 12 and redraws it in colour 11.
#pragma once

#include <functional>

#include "morv/base/rect.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

inline constexpr int kRowPlainColour = gfx::kYellow;
inline constexpr int kRowHighlightColour = gfx::kLightCyan;
inline constexpr int kRowFrameColour = gfx::kLightRed;

class RowCursor {
 public:
  // Row k's frame in screen pixels on the cursor's screen, and the drawing of row k's
  // text in a colour.
  using FrameOf = std::function<Rect(Ui& ui, int row)>;
  using DrawRow = std::function<void(int row, int colour)>;

  // The cursor draws on ui's screen, which must outlive it.
  RowCursor(Ui& ui, int rows, FrameOf frame, DrawRow draw_row);

  int row() const { return row_; }
  int rows() const { return rows_; }
  // Frames `row` (1..rows) as the cursor's first place; nothing is erased.
  void Show(int row);
  // Moves the cursor to `row`; nothing happens when it is there already.
  void MoveTo(int row);
  // Takes the cursor away: the frame erased, the row drawn plainly (the list lost the
  // focus).
  void Hide();
  // One row up or down, wrapping around between the first and the last row.
  void Up();
  void Down();
  // The row whose frame holds the point, 0 when none.
  int RowAt(int x, int y) const;

 private:
  void Frame(int row, int colour) const;

  Ui& ui_;
  int rows_;
  int row_ = 1;
  FrameOf frame_;
  DrawRow draw_row_;
};

}  // namespace morv
