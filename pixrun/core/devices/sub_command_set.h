// The sub-commands of G and TS, each defined once: the operation the screen carries out
// (an enum it switches on without a default, so a new operation that the screen does not
// handle does not compile), and a table of letter, argument count and the kind of
// arguments that the statement parser and the lesson checker read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pixrun {

// How the arguments after a sub-command letter are read.
enum class ArgumentKind : uint8_t {
  Numbers,             // exactly `arg_count` numbers ("," may stand before each but the first)
  NumbersAndOptional,  // `arg_count` numbers and one more when a "," or a number follows
  NumberAndAdapter,    // one number, then an optional letter c or m (the display adapter)
  NumbersOrNone,       // `arg_count` numbers, or none before ";", ")" or the end
  SpriteOrNumber,      // a string variable (the sprite table) or one number
  Text,                // "$" and a variable, or the characters up to ";", ")" or the end
  Moves,               // direction letters u d l r (spaces and "," between) up to ";" ")"
};

template <typename Operation>
struct SubCommandDefinition {
  char letter;  // lower case; the statement reads either case
  Operation operation;
  int8_t arg_count;  // numbers before any optional one
  ArgumentKind kind;
};

// G: the commands the graphics device carries out. Delay the statement waits itself.
enum class GraphicsOperation : uint8_t {
  Heading,       // h n: heading n
  TurnRight,     // r n
  TurnLeft,      // l n
  GoTo,          // g x y: nothing drawn
  LineTo,        // d x y: a line, or the selected sprite moved there
  Forward,       // f n: n quarter pixels at scale 1
  Colour,        // c n [m]: pen colour [and size]
  Paint,         // p n: fill up to colour n
  Bar,           // b w h
  Arc,           // a r n
  XScale,        // x n
  YScale,        // y n
  Clear,         // e
  Delay,         // w n: the statement's own wait
  SelectSprite,  // j n: select without drawing
  Sprite,        // s n: select and draw; s variable: the sprite table
};

inline constexpr std::array<SubCommandDefinition<GraphicsOperation>, 16> kGraphicsSubCommands{{
    {'h', GraphicsOperation::Heading, 1, ArgumentKind::Numbers},
    {'r', GraphicsOperation::TurnRight, 1, ArgumentKind::Numbers},
    {'l', GraphicsOperation::TurnLeft, 1, ArgumentKind::Numbers},
    {'g', GraphicsOperation::GoTo, 2, ArgumentKind::Numbers},
    {'d', GraphicsOperation::LineTo, 2, ArgumentKind::Numbers},
    {'f', GraphicsOperation::Forward, 1, ArgumentKind::Numbers},
    {'c', GraphicsOperation::Colour, 1, ArgumentKind::NumbersAndOptional},
    {'p', GraphicsOperation::Paint, 1, ArgumentKind::Numbers},
    {'b', GraphicsOperation::Bar, 2, ArgumentKind::Numbers},
    {'a', GraphicsOperation::Arc, 2, ArgumentKind::Numbers},
    {'x', GraphicsOperation::XScale, 1, ArgumentKind::Numbers},
    {'y', GraphicsOperation::YScale, 1, ArgumentKind::Numbers},
    {'e', GraphicsOperation::Clear, 0, ArgumentKind::Numbers},
    {'w', GraphicsOperation::Delay, 1, ArgumentKind::Numbers},
    {'j', GraphicsOperation::SelectSprite, 1, ArgumentKind::Numbers},
    {'s', GraphicsOperation::Sprite, 1, ArgumentKind::SpriteOrNumber},
}};

// TS: the operations the screen carries out. Delay and Moves the statement does itself
// (a wait; cursor steps through the write-character routine); Erase is Background and a
// clear of the window.
enum class ScreenOperation : uint8_t {
  LineStep,     // l n
  CursorShape,  // c n
  Pages,        // p n [m]: the page shown [and the page written]
  ExclusiveOr,  // o n: characters written in exclusive-or when n is not 0
  Foreground,   // f n [m]: colour [and palette register n set to m]
  Background,   // b n
  Border,       // x n
  Mode,         // m n [c|m]
  GoTo,         // g column row, from the window's corner
  Box,          // r style width height
  Window,       // v left right top bottom; v alone swaps with the saved window
  Text,         // a text: written at the cursor, "/" a new line
  Delay,        // d n
  Erase,        // e n: background n and the window cleared
  Moves,        // w letters
};

inline constexpr std::array<SubCommandDefinition<ScreenOperation>, 15> kScreenSubCommands{{
    {'l', ScreenOperation::LineStep, 1, ArgumentKind::Numbers},
    {'c', ScreenOperation::CursorShape, 1, ArgumentKind::Numbers},
    {'p', ScreenOperation::Pages, 1, ArgumentKind::NumbersAndOptional},
    {'o', ScreenOperation::ExclusiveOr, 1, ArgumentKind::Numbers},
    {'f', ScreenOperation::Foreground, 1, ArgumentKind::NumbersAndOptional},
    {'b', ScreenOperation::Background, 1, ArgumentKind::Numbers},
    {'x', ScreenOperation::Border, 1, ArgumentKind::Numbers},
    {'m', ScreenOperation::Mode, 1, ArgumentKind::NumberAndAdapter},
    {'g', ScreenOperation::GoTo, 2, ArgumentKind::Numbers},
    {'r', ScreenOperation::Box, 3, ArgumentKind::Numbers},
    {'v', ScreenOperation::Window, 4, ArgumentKind::NumbersOrNone},
    {'a', ScreenOperation::Text, 0, ArgumentKind::Text},
    {'d', ScreenOperation::Delay, 1, ArgumentKind::Numbers},
    {'e', ScreenOperation::Erase, 1, ArgumentKind::Numbers},
    {'w', ScreenOperation::Moves, 0, ArgumentKind::Moves},
}};

// The definition of a lower-case letter in a family's table; nullptr for a letter that is
// no sub-command (the statement reports "syntax").
template <typename Operation, size_t N>
constexpr const SubCommandDefinition<Operation>* FindSubCommand(
    const std::array<SubCommandDefinition<Operation>, N>& table, uint8_t letter) {
  for (const SubCommandDefinition<Operation>& definition : table) {
    if (uint8_t(definition.letter) == letter) return &definition;
  }
  return nullptr;
}

// The letter of an operation (for traces and messages).
template <typename Operation, size_t N>
constexpr char LetterOf(const std::array<SubCommandDefinition<Operation>, N>& table,
                        Operation operation) {
  for (const SubCommandDefinition<Operation>& definition : table) {
    if (definition.operation == operation) return definition.letter;
  }
  return '?';
}
inline constexpr char LetterOf(GraphicsOperation operation) {
  return LetterOf(kGraphicsSubCommands, operation);
}
inline constexpr char LetterOf(ScreenOperation operation) {
  return LetterOf(kScreenSubCommands, operation);
}

// Each operation is in its table once, and each letter once.
template <typename Operation, size_t N>
constexpr bool DefinedOnce(const std::array<SubCommandDefinition<Operation>, N>& table) {
  for (size_t i = 0; i < N; ++i) {
    if (size_t(table[i].operation) != i) return false;  // listed in the enum's order
    for (size_t j = i + 1; j < N; ++j) {
      if (table[i].letter == table[j].letter) return false;
    }
  }
  return true;
}
static_assert(DefinedOnce(kGraphicsSubCommands));
static_assert(DefinedOnce(kScreenSubCommands));

}  // namespace pixrun
