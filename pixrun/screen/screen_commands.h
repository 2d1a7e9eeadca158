// The screen operations behind the TS sub-commands: windows, pages, colours, cursor,
// boxes and positioned text, done on the text screen through its write-character routine.
#pragma once

#include "pixrun/core/devices/screen_command.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

// Carries out one sub-command (those the statement does itself do nothing here).
void ApplyScreenCommand(TextScreen& screen, const ScreenCommand& command);

// The answer cursor of graphics modes: the cursor-shape character drawn at the cursor in
// exclusive-or, so a second call removes it. Text modes show the hardware cursor and
// need nothing; neither does a shape of 0.
void ToggleGraphicsCursor(TextScreen& screen);

// Box characters of a TS r style: 0 spaces (asterisks in modes 4 to 6), 1 the single-line
// set, anything else the double-line set (code page 437).
struct BoxCharacters {
  uint8_t vertical, horizontal, top_left, top_right, bottom_right, bottom_left;
};
BoxCharacters BoxCharactersFor(int style, int mode);

}  // namespace pixrun
