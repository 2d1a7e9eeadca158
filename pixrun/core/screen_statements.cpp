// TS: the screen sub-commands. Grammar (letters in any case, spaces allowed between items;
// the letters and their arguments are defined once in devices/sub_command_set.h):
//
//   ts-operand := [ item { item } ]
//   item       := ";" | ")" | sub-command
//   sub-command:= "l" n | "c" n | "o" n | "b" n | "x" n | "d" n | "e" n
//              | "p" n [ [","] m ] | "f" n [ [","] m ]
//              | "m" n [ "c" | "m" ]
//              | "g" x [","] y | "r" s [","] w [","] h
//              | "v" l [","] r [","] t [","] b | "v"          (alone: swap windows)
//              | "w" { "u" | "d" | "l" | "r" | " " | "," }     (ends at ";", ")", end)
//              | "a" ( "$" variable | { any character but ";" ")" } )
//              | "*" n [ "(" ]                                  (repeat up to ")")
//   n, m, ...  := an expression (an unsigned number is the usual one)
//
// A ")" ends one pass of the repeat in force and goes back after its "(" while passes
// remain; there is one repeat at a time, so repeats do not nest.
#include "pixrun/core/screen_statements.h"

#include <algorithm>

#include "pixrun/core/devices/screen_command.h"
#include "pixrun/core/sub_commands.h"

namespace pixrun {
namespace {

// About one millisecond per unit of d on the machines the delay counts were timed on.
constexpr double kMsPerDelayCount = 0.11;

class ScreenParser {
 public:
  explicit ScreenParser(StatementContext& context)
      : context_(context), c_(context.cursor), reader_(context) {}

  void Run() {
    reader_.Run([this](uint8_t letter) { return SubCommand(letter); });
  }

 private:
  void Report(const char* word) { context_.ReportError(word); }

  bool Number(int* value, bool comma_before = false) { return reader_.Number(value, comma_before); }

  bool Numbers(ScreenCommand* command, int count) {
    return reader_.Numbers(command->args, command->arg_count, count);
  }

  void Send(ScreenCommand& command) {
    command.hold_scroll = context_.modifiers().h;
    context_.devices.screen.RunScreenCommand(command);
  }

  bool SubCommand(uint8_t letter) {
    const SubCommandDefinition<ScreenOperation>* definition =
        FindSubCommand(kScreenSubCommands, letter);
    if (definition == nullptr) {
      Report("syntax");
      return false;
    }
    ScreenCommand command;
    command.operation = definition->operation;
    if (!Arguments(*definition, &command)) return false;
    switch (command.operation) {
      case ScreenOperation::Delay:
        context_.devices.clock.SleepMs(ScreenDelayMs(command.args[0], context_.timing.delay_count));
        return true;
      case ScreenOperation::Moves:
        return true;  // done as they were read
      case ScreenOperation::Erase:
        command.operation = ScreenOperation::Background;
        Send(command);
        context_.devices.text.WriteChar(12, context_.modifiers().h);
        return true;
      default:
        Send(command);
        return true;
    }
  }

  bool Arguments(const SubCommandDefinition<ScreenOperation>& definition, ScreenCommand* command) {
    switch (definition.kind) {
      case ArgumentKind::Numbers:
        return Numbers(command, definition.arg_count);
      case ArgumentKind::NumbersAndOptional:
        if (!Numbers(command, definition.arg_count)) return false;
        if (reader_.ArgumentFollows()) {
          if (!Number(&command->args[size_t(command->arg_count)], true)) return false;
          ++command->arg_count;
        }
        return true;
      case ArgumentKind::NumberAndAdapter:
        if (!Numbers(command, definition.arg_count)) return false;
        c_.SkipSpaces();
        if (uint8_t adapter = ToLowerAscii(c_.Peek()); adapter == 'c' || adapter == 'm') {
          command->adapter = char(adapter);
          ++c_.pos;
        }
        return true;
      case ArgumentKind::NumbersOrNone: {
        c_.SkipSpaces();
        uint8_t next = c_.Peek();
        return next == 0 || next == ';' || next == ')' || Numbers(command, definition.arg_count);
      }
      case ArgumentKind::Text:
        return ReadText(&command->text);
      case ArgumentKind::Moves:
        return Moves();
      case ArgumentKind::SpriteOrNumber:
        break;  // a G kind
    }
    Report("syntax");
    return false;
  }

  // w: each letter moves the cursor one step through the write-character routine.
  bool Moves() {
    for (;;) {
      uint8_t ch = c_.Peek();
      if (ch == 0 || ch == ';' || ch == ')') return true;
      ++c_.pos;
      uint8_t code;
      switch (ToLowerAscii(ch)) {
        case ' ':
        case ',':
          continue;
        case 'u':
          code = 11;
          break;
        case 'd':
          code = 10;
          break;
        case 'l':
          code = 8;
          break;
        case 'r':
          code = 9;
          break;
        default:
          Report("stntax");
          return false;
      }
      context_.devices.text.WriteChar(code, context_.modifiers().h);
    }
  }

  // a: "$" and a variable give its text; else the characters up to ";", ")" or the end.
  bool ReadText(std::string* text) {
    if (c_.Peek() == '$') {
      ++c_.pos;
      context_.expression.values().ResetStatement();
      Text value;
      if (!context_.expression.LookupVariable(true, false)) {
        Report("syntax");
        return false;
      }
      if (!context_.expression.PopText(&value)) return false;  // "sspace" is reported
      text->assign(reinterpret_cast<const char*>(value.data), size_t(std::max(value.length, 0)));
      return true;
    }
    while (c_.Peek() != 0 && c_.Peek() != ';' && c_.Peek() != ')') {
      text->push_back(char(c_.Peek()));
      ++c_.pos;
    }
    return true;
  }

  StatementContext& context_;
  Cursor& c_;
  SubCommandReader reader_;
};

}  // namespace

uint32_t ScreenDelayMs(int n, float delay_count) {
  if (n <= 0 || !(delay_count > 0)) return 0;
  return uint32_t(double(n) * delay_count * kMsPerDelayCount);
}

void ScreenStatements::AddTo(StatementTable& table) {
  table.AddVariant('t', 's', ScreenCommands);
}

void ScreenStatements::ScreenCommands(StatementContext& context) {
  ScreenParser(context).Run();
}

}  // namespace pixrun
