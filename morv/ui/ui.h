// What the toolkit works on for one run: the machine, the program's settings, the
// screen, the toolkit's own state and the BIOS video bytes. The session owns each part
// and hands a Ui to the screens it runs; the toolkit's functions take it as their first
// parameter, so a signature says what a function reads and changes, and two sessions
// never see each other's parts.
#pragma once

#include "host/platform.h"
#include "morv/base/program_state.h"
#include "morv/dos/bios.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/toolkit_state.h"

namespace morv {

struct Ui {
  host::Platform& host;
  ProgramState& program;
  gfx::Graphics& g;
  ToolkitState& toolkit;
  BiosVideoData& bios;

  SetupRecord& setup() const { return program.setup; }
  DisplayState& display() const { return program.display; }
  MenuState& menu() const { return toolkit.menu; }
  LoopFlags& loop() const { return toolkit.loop; }
  KeyState& keys() const { return toolkit.keys; }
};

}  // namespace morv
