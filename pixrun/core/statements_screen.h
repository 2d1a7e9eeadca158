// TS, the T statement with modifier S: the screen sub-commands.
#pragma once

#include "pixrun/core/devices/devices.h"
#include "pixrun/values/expression.h"

namespace pixrun {

struct ScreenStatement {
  Expression& expression;  // reads the arguments at its cursor; its host reports errors
  const Devices& devices;
  float delay_count;  // of the machine timing table, counted down per unit of d
  bool hold_scroll;   // modifier H of the statement
};

// Runs the sub-commands after the colon, each as it is read: an error ("syntax" for a bad
// number or an unknown letter, "stntax" for a bad direction letter) ends the statement
// with the sub-commands before it done.
void RunScreenStatement(const ScreenStatement& statement);

// How long TS d n pauses.
uint32_t ScreenDelayMs(int n, float delay_count);

}  // namespace pixrun
