// One screen sub-command of the TS statement as the statement parser hands it to the
// screen device: the sub-command letter with its numeric arguments already evaluated.
// Plain data: the interpreter builds it, the screen carries it out.
#pragma once

#include <array>
#include <string>

#include "pixrun/core/devices/sub_command_set.h"

namespace pixrun {

struct ScreenCommand {
  // The operations are in sub_command_set.h.
  ScreenOperation operation = ScreenOperation::LineStep;
  std::array<int, 4> args{};
  int arg_count = 0;
  char adapter = 0;          // m: 'c' or 'm' selects the colour or monochrome display, else 0
  std::string text;          // a: the text to write
  bool hold_scroll = false;  // modifier H of the statement
};

}  // namespace pixrun
