// TS, the T statement with modifier S: the screen sub-commands, handed one by one to the
// screen device (grammar in screen_statements.cpp).
#pragma once

#include <cstdint>

#include "pixrun/core/statement_table.h"

namespace pixrun {

class ScreenStatements {
 public:
  void AddTo(StatementTable& table);

  // Runs the sub-commands after the colon, each as it is read: an error ("syntax" for a
  // bad number or an unknown letter, "stntax" for a bad direction letter) ends the
  // statement with the sub-commands before it done.
  static void ScreenCommands(StatementContext& context);
};

// How long TS d n pauses.
uint32_t ScreenDelayMs(int n, float delay_count);

}  // namespace pixrun
