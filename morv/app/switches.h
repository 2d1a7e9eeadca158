// The setting switches, applied over the stored settings for this run only.
#pragma once

#include "morv/app/command_line.h"
#include "morv/base/setup_record.h"

namespace morv {

struct SwitchSettings {
  SetupRecord setup;
  bool colour_display = true;
  bool allow_remove_population1 = false;
};

// Applies the switches in their order of precedence, each overriding those before it:
// /M /NS /NM /EXP /P1 /P2 /L1 /L2 /L3 /F0../F4 /G /EXP /RP1 /NOMOUSE. So /EXP beats /G
// and the fixed decimals, /G beats the fixed decimals, the higher number wins among
// the printer, port and decimal switches. Other values (/P3, /F5, /L4) change nothing.
SwitchSettings ApplySwitches(const ProgramArgs& args, SwitchSettings settings);

}  // namespace morv
