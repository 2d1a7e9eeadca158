// The statements that choose the line to run next:
//
//   J:jump                U:jump                E:[jump]              (jump: jumps.h)
//   X:expression          W:expression
//   L:name [ { " " } "," { " " } label-ref ]         name: up to "," or a space/control
//
// U keeps its return lines on a use stack of 32 entries, E takes them back. X runs the
// text of its expression in place of itself; L replaces the program and keeps the
// variables; W waits for a key or until its time (seconds) is up.
#pragma once

#include "pixrun/core/statement_table.h"

namespace pixrun {

class FlowStatements {
 public:
  void AddTo(StatementTable& table);

 private:
  static void Jump(StatementContext& context);
  static void Use(StatementContext& context);
  static void End(StatementContext& context);
  static void Execute(StatementContext& context);
  static void Link(StatementContext& context);
  static void Wait(StatementContext& context);
};

}  // namespace pixrun
