// The statements that act on variables (C compute, D dimension: pixrun/values) and R,
// the remark, which does nothing.
#pragma once

#include "pixrun/core/statement_table.h"

namespace pixrun {

class ValueStatements {
 public:
  void AddTo(StatementTable& table);
};

}  // namespace pixrun
