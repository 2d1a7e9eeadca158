// The statements that reach the machine's devices: PX writes a byte of memory, PJ sends
// a byte to a port.
//
//   PX:address [","] value          PJ:port [","] value
#pragma once

#include "pixrun/core/statement_table.h"

namespace pixrun {

class DeviceStatements {
 public:
  void AddTo(StatementTable& table);

 private:
  static void PokeOrPort(StatementContext& context);
};

}  // namespace pixrun
