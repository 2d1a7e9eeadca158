// The graphics side of the screen as the G and N statements drive it: the pen and its
// commands, sprites, screen images, the characters the BIOS draws in graphics modes and
// the graphics fonts. The defaults are a display that draws nothing and stores nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pixrun/core/devices/sub_command_set.h"

namespace pixrun {

// The bytes of a string variable as they stand when asked (a sprite table, a font). It
// is asked again at every use, so a variable given new storage is followed.
using ByteSource = std::function<std::span<uint8_t>()>;

// One command of the G statement with its arguments evaluated (the operations are in
// sub_command_set.h).
struct GraphicsCommand {
  GraphicsOperation operation = GraphicsOperation::Clear;
  std::array<int, 2> args{};
  int arg_count = 0;
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // G: one command (the heading is brought into 0..359 afterwards).
  virtual void RunGraphicsCommand(const GraphicsCommand& /*command*/) {}
  // G s with a string variable: its bytes become the sprite table.
  virtual void SetSpriteTable(ByteSource /*table*/) {}

  // GX: the screen image to and from a file (false when it cannot be created or opened),
  // and to and from the memory buffer (false when there is no memory for it).
  virtual bool SaveScreenFile(const std::string& /*name*/) { return false; }
  virtual bool LoadScreenFile(const std::string& /*name*/) { return false; }
  virtual bool SaveScreenBuffer() { return false; }
  virtual bool RestoreScreenBuffer() { return false; }

  // N: the shape of character `code` (128 to 255) in graphics modes, one byte a row, high
  // bit leftmost; false when there is no memory for the character table.
  virtual bool DefineCharacter(uint8_t /*code*/, const std::array<uint8_t, 8>& /*rows*/) {
    return false;
  }

  // NS: text goes through the font in `font` (checked to start with its mark by the
  // statement) with colour map entries 1 to 3.
  virtual void SelectFont(ByteSource /*font*/, const std::array<int, 3>& /*colours*/) {}
  // Whether a font has the text output.
  virtual bool FontSelected() { return false; }
  // No font any more; with `to_cells` the cursor goes back to the character cell that
  // holds it and is re-set.
  virtual void LeaveFont(bool /*to_cells*/) {}
  // NH: the steps of TS g in font mode.
  virtual void SetFontSteps(int /*row_step*/, int /*column_step*/) {}
  // The erase of an answer's character `code` in font mode (backspace at A); false when no
  // font is selected (the caller then erases through the write-character routine).
  virtual bool EraseFontCharacter(uint8_t /*code*/) { return false; }
};

}  // namespace pixrun
