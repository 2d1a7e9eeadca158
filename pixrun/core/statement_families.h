// The statement families of the interpreter, each a module with its own state, and how
// their handlers come into the statement table. A new family is one more member and one
// more line in AddTo.
#pragma once

#include "pixrun/core/character_statements.h"
#include "pixrun/core/device_statements.h"
#include "pixrun/core/dialogue_statements.h"
#include "pixrun/core/file_statements.h"
#include "pixrun/core/flow_statements.h"
#include "pixrun/core/graphics_statements.h"
#include "pixrun/core/screen_statements.h"
#include "pixrun/core/statement_table.h"
#include "pixrun/core/value_statements.h"

namespace pixrun {

struct StatementFamilies {
  ValueStatements values;          // C D R
  FlowStatements flow;             // J U E X L W
  DialogueStatements dialogue;     // T A M P K
  ScreenStatements screen;         // TS
  DeviceStatements devices;        // PX PJ S V
  FileStatements files;            // F
  GraphicsStatements graphics;     // G GX
  CharacterStatements characters;  // N NX NS NH

  void AddTo(StatementTable& table) {
    values.AddTo(table);
    flow.AddTo(table);
    dialogue.AddTo(table);
    screen.AddTo(table);
    devices.AddTo(table);
    graphics.AddTo(table);
    characters.AddTo(table);
    files.AddTo(table);
  }
};

}  // namespace pixrun
