#include "pixrun/core/device_statements.h"

namespace pixrun {

void DeviceStatements::AddTo(StatementTable& table) {
  table.AddVariant('p', 'x', PokeOrPort);
  table.AddVariant('p', 'j', PokeOrPort);
}

// PX and PJ: two expressions, the comma optional. They count as the last P for J:@-.
void DeviceStatements::PokeOrPort(StatementContext& context) {
  context.run.last_p_line = context.run.current_line;
  Cursor& c = context.cursor;
  if (!context.expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  c.SkipSpaces();
  if (c.Peek() == ',') ++c.pos;
  if (!context.expression.Evaluate()) {
    context.ReportError("syntax");
    return;
  }
  // The writes themselves (context.devices.ports) are not wired yet.
}

}  // namespace pixrun
