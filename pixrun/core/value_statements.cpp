/*
 * Registers the handlers for c, d and r, which capture nothing and take what they need from the
 * context at each call.
 */
#include "pixrun/core/value_statements.h"

#include "pixrun/values/assignment_statements.h"

namespace pixrun {

void ValueStatements::AddTo(StatementTable& table) {
  table.Add('c', [](StatementContext& context) { RunCompute(context.expression); });
  table.Add('d', [](StatementContext& context) {
    RunDimension(context.expression, context.modifiers().x);
  });
  table.Add('r', [](StatementContext&) {});
}

}  // namespace pixrun
