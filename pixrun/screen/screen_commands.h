// The screen operations behind the TS sub-commands: windows, pages, colours, cursor,
// boxes and positioned text, done on the text screen through its write-character routine.
#pragma once

#include "pixrun/screen/screen_command.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

// Carries out one sub-command. Unknown letters do nothing (the parser reports them).
void ApplyScreenCommand(TextScreen& screen, const ScreenCommand& command);

// Box characters of a TS r style: 0 spaces (asterisks in modes 4 to 6), 1 the single-line
// set, anything else the double-line set (code page 437).
struct BoxCharacters {
  uint8_t vertical, horizontal, top_left, top_right, bottom_right, bottom_left;
};
BoxCharacters BoxCharactersFor(int style, int mode);

}  // namespace pixrun
