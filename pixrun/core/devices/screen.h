// The screen as the statements use it beside the write-character routine: colours, the
// answer cursor, the TS sub-commands, and what the functions read of it.
#pragma once

#include "pixrun/core/devices/screen_command.h"

namespace pixrun {

class Screen {
 public:
  virtual ~Screen() = default;
  // The text attribute's low and high 4 bits (T's #n and $n).
  virtual void SetForeground(int /*colour*/) {}
  virtual void SetBackground(int /*colour*/) {}
  // The answer cursor while A waits for a key (drawn by hand in graphics modes).
  virtual void ShowAnswerCursor(bool /*shown*/) {}
  // TS: one screen sub-command (window, pages, colours, cursor, mode, box, text).
  virtual void RunScreenCommand(const ScreenCommand& /*command*/) {}
  // The text cursor of the active page (0-based) and the video mode number.
  virtual int CursorColumn() { return 0; }
  virtual int CursorRow() { return 0; }
  virtual int VideoMode() { return 3; }
  // The graphics pen (set by the drawing statements; 0 until they draw).
  virtual int PenX() { return 0; }
  virtual int PenY() { return 0; }
};

}  // namespace pixrun
