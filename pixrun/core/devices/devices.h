// Everything the interpreter reaches outside itself, as small interfaces handed in by
// whoever runs it: the program wires them to the emulated machine and the screen
// (pixrun/front), tests and the fuzzer to recording or silent stand-ins.
#pragma once

#include "pixrun/core/devices/clock.h"
#include "pixrun/core/devices/files.h"
#include "pixrun/core/devices/graphics.h"
#include "pixrun/core/devices/keys.h"
#include "pixrun/core/devices/ports.h"
#include "pixrun/core/devices/printer.h"
#include "pixrun/core/devices/screen.h"
#include "pixrun/core/devices/sound.h"
#include "pixrun/core/devices/text_output.h"

namespace pixrun {

struct Devices {
  TextOutput& text;
  Keys& keys;
  Clock& clock;
  Files& files;
  Screen& screen;
  Ports& ports;
  Sound& sound;
  Graphics& graphics;
  Printer& printer;
};

// One object that plays every device, for stand-ins that need only a few of them:
// override what matters, the rest is a machine with nothing attached.
class AllDevices : public TextOutput,
                   public Keys,
                   public Clock,
                   public Files,
                   public Screen,
                   public Ports,
                   public Sound,
                   public Graphics,
                   public Printer {
 public:
  Devices devices() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this}; }
};

}  // namespace pixrun
