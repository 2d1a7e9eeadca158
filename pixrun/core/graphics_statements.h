// G, the turtle graphics statement, and GX, screen images (grammar in
// graphics_statements.cpp). The commands are carried out by the graphics device, which
// keeps the pen; the statement reads them, checks the mode and reports the errors.
#pragma once

#include "pixrun/core/statement_table.h"

namespace pixrun {

// Capacity a string variable needs to be a sprite table: eight 256-byte images and
// seventeen 10-byte sprite records.
inline constexpr int kSpriteTableBytes = 2218;

class GraphicsStatements {
 public:
  void AddTo(StatementTable& table);

  // G and GS: the commands after the colon, each carried out as it is read; "mode" in a
  // text mode, "syntax" for a bad number or an unknown letter, "sprite" for a sprite
  // table that is too small. GS starts with the sprite command s.
  static void Draw(StatementContext& context);
  // GX name loads a screen image file, GXS name saves one; without a name the memory
  // buffer is used. "open" and "mspace" when that cannot be done.
  static void ScreenImage(StatementContext& context);
};

}  // namespace pixrun
