// One screen sub-command of the TS statement as the statement parser hands it to the
// screen device: the sub-command letter with its numeric arguments already evaluated.
// Plain data: the interpreter builds it, the screen carries it out.
#pragma once

#include <array>
#include <string>

namespace pixrun {

struct ScreenCommand {
  // l line step, c cursor shape, p pages, o exclusive-or bit, f foreground (and palette
  // register), b background, x border colour, m video mode, g go to, r box, v window
  // (no arguments: swap with the saved one), a text at the cursor.
  char letter = 0;
  std::array<int, 4> args{};
  int arg_count = 0;
  char adapter = 0;          // m: 'c' or 'm' selects the colour or monochrome display, else 0
  std::string text;          // a: the text to write
  bool hold_scroll = false;  // modifier H of the statement
};

}  // namespace pixrun
