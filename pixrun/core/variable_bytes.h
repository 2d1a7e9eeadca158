// A string variable's characters as raw bytes (sprite tables and fonts are kept in string
// variables), looked up afresh at every use.
#pragma once

#include <cstddef>
#include <span>

#include "pixrun/core/devices/graphics.h"
#include "pixrun/values/expression.h"
#include "pixrun/values/operand.h"

namespace pixrun {

// The `capacity` bytes of the string variable `entry` of `values`; none once it is no
// string.
inline ByteSource StringVariableBytes(Values& values, int entry) {
  return [&values, entry]() -> std::span<uint8_t> {
    if (entry < 0 || entry >= values.variables.Count()) return {};
    Variable& variable = values.variables[entry];
    if (variable.type != VarType::String) return {};
    return {variable.Text(), size_t(variable.capacity)};
  };
}

// Reads a variable at the cursor; the entry of the string variable there, -1 when there
// is a variable that is no string, -2 when there is none (or it cannot be made).
inline int StringVariableAt(Expression& expression) {
  expression.values().ResetStatement();
  if (!expression.LookupVariable(false, false)) return -2;
  int entry = expression.values().stack.Pop().variable;
  return expression.values().variables[entry].type == VarType::String ? entry : -1;
}

}  // namespace pixrun
