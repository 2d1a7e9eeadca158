// G: turtle graphics. Grammar (letters in any case, spaces allowed between items; the
// letters and their arguments are defined once in devices/sub_command_set.h):
//
//   g-operand  := sub-command list (sub_commands.h) of
//     "h" n | "r" n | "l" n            heading: set, turn right, turn left
//   | "g" x [","] y | "d" x [","] y    go to (nothing drawn); line to, or move the sprite
//   | "f" n                            forward n units (a quarter pixel each at scale 1)
//   | "c" n [ [","] m ]                pen colour [and size]
//   | "p" n | "b" w [","] h | "a" r [","] n     paint, bar, arc
//   | "x" n | "y" n | "e" | "w" n      scales, clear, delay
//   | "j" n | "s" n | "s" variable     sprites: select; select and draw; sprite table
//
// GX: the operand up to the first character not above the space is a file name; none
// means the memory buffer.
#include "pixrun/core/graphics_statements.h"

#include <string>

#include "pixrun/core/screen_statements.h"
#include "pixrun/core/sub_commands.h"
#include "pixrun/core/variable_bytes.h"

namespace pixrun {
namespace {

// The first video mode with pixels.
constexpr int kFirstGraphicsMode = 4;

class GraphicsParser {
 public:
  explicit GraphicsParser(StatementContext& context) : context_(context), reader_(context) {}

  void Run(bool starts_with_sprite) {
    if (starts_with_sprite && !Sprite()) return;
    reader_.Run([this](uint8_t letter) { return Command(letter); });
  }

 private:
  bool Numbers(GraphicsCommand* command, int count) {
    return reader_.Numbers(command->args, command->arg_count, count);
  }

  void Send(const GraphicsCommand& command) {
    context_.devices.graphics.RunGraphicsCommand(command);
  }

  bool Command(uint8_t letter) {
    const SubCommandDefinition<GraphicsOperation>* definition =
        FindSubCommand(kGraphicsSubCommands, letter);
    if (definition == nullptr) {
      context_.ReportError("syntax");
      return false;
    }
    GraphicsCommand command;
    command.operation = definition->operation;
    switch (definition->kind) {
      case ArgumentKind::SpriteOrNumber:
        return Sprite();
      case ArgumentKind::Numbers:
        if (!Numbers(&command, definition->arg_count)) return false;
        break;
      case ArgumentKind::NumbersAndOptional:
        if (!Numbers(&command, definition->arg_count)) return false;
        if (reader_.ArgumentFollows()) {
          if (!reader_.Number(&command.args[size_t(command.arg_count)], true)) return false;
          ++command.arg_count;
        }
        break;
      case ArgumentKind::NumberAndAdapter:
      case ArgumentKind::NumbersOrNone:
      case ArgumentKind::Text:
      case ArgumentKind::Moves:
        context_.ReportError("syntax");  // TS kinds
        return false;
    }
    if (command.operation == GraphicsOperation::Delay) {
      context_.devices.clock.SleepMs(ScreenDelayMs(command.args[0], context_.timing.delay_count));
      return true;
    }
    Send(command);
    return true;
  }

  // s: a string variable becomes the sprite table; anything else is a sprite number.
  bool Sprite() {
    Cursor& c = reader_.cursor();
    c.SkipSpaces();
    int start = c.pos;
    int entry = StringVariableAt(context_.expression);
    if (entry >= 0) {
      if (context_.values.variables[entry].capacity < kSpriteTableBytes) {
        context_.ReportError("sprite");
        return false;
      }
      context_.devices.graphics.SetSpriteTable(StringVariableBytes(context_.values, entry));
      return true;
    }
    c.pos = start;  // a number (a numeric variable is read again as an expression)
    GraphicsCommand command;
    command.operation = GraphicsOperation::Sprite;
    if (!Numbers(&command, 1)) return false;
    Send(command);
    return true;
  }

  StatementContext& context_;
  SubCommandReader reader_;
};

}  // namespace

void GraphicsStatements::AddTo(StatementTable& table) {
  table.AddVariant('g', 'x', ScreenImage);
  table.Add('g', Draw);
}

void GraphicsStatements::Draw(StatementContext& context) {
  if (context.devices.screen.VideoMode() < kFirstGraphicsMode) {
    context.ReportError("mode");
    return;
  }
  GraphicsParser(context).Run(context.modifiers().s);
}

void GraphicsStatements::ScreenImage(StatementContext& context) {
  Cursor& c = context.cursor;
  std::string name;
  for (int i = c.pos; c.line[i] > ' '; ++i) name.push_back(char(c.line[i]));
  Graphics& graphics = context.devices.graphics;
  bool save = context.modifiers().s;
  if (name.empty()) {
    if (!(save ? graphics.SaveScreenBuffer() : graphics.RestoreScreenBuffer())) {
      context.ReportError("mspace");
    }
    return;
  }
  if (!(save ? graphics.SaveScreenFile(name) : graphics.LoadScreenFile(name))) {
    context.ReportError("open");
  }
}

}  // namespace pixrun
