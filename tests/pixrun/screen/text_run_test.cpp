// Text written in runs leaves the machine exactly as the same codes written one by one:
// video memory, the BIOS data (cursors) and the screen state, in windows that wrap,
// scroll, hold their scroll, write a hidden page or stand in a graphics mode.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pixrun/machine/memory_map.h"
#include "pixrun/screen/screen_commands.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

// Checks that WriteRun is equivalent to repeated WriteChar calls. Each RunCase prepares two
// screens on separate machines in the same way; one then takes the text code by code, the other as
// a single run. Their whole memories and final cursors must match, so a shortcut taken by WriteRun
// may not leave any different byte behind.
struct RunCase {
  const char* name;
  std::function<void(TextScreen&)> setup;
};

// Lets GoogleTest print a failing case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const RunCase& c) {
  return out << c.name;
}

ScreenCommand Command(char letter, std::vector<int> args) {
  ScreenCommand c;
  c.operation = FindSubCommand(kScreenSubCommands, uint8_t(letter))->operation;
  for (int a : args) c.args[size_t(c.arg_count++)] = a;
  return c;
}

class TextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(TextRuns, LeaveWhatCharacterByCharacterLeaves) {
  std::string text;
  for (int line = 0; line < 60; ++line) {
    text += "Line " + std::to_string(line) + " of a text that runs past the window's edge";
    text += line % 7 == 3 ? "\x08\x09\x0a" : (line % 5 == 4 ? "\x0b" : "\r");
  }
  Machine by_char{nullptr}, by_run{nullptr};
  TextScreen one(by_char), other(by_run);
  for (TextScreen* screen : {&one, &other}) {
    screen->Reset();
    // Runs after Reset, so a case with an empty setup tests the default screen.
    GetParam().setup(*screen);
  }
  for (char c : text) one.WriteChar(uint8_t(c));
  other.WriteRun(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  EXPECT_EQ(std::memcmp(by_char.memory().data(), by_run.memory().data(), kMemoryBytes), 0);
  EXPECT_EQ(one.state().cursor_column, other.state().cursor_column);
  EXPECT_EQ(one.state().cursor_row, other.state().cursor_row);
}

const RunCase kRunCases[] = {
    {"FortyColumns", [](TextScreen&) {}},
    {"EightyColumnsInColour",
     [](TextScreen& s) {
       s.SetMode(3);
       s.SetForeground(14);
       s.SetBackground(1);
     }},
    {"WindowInTheMiddle",
     [](TextScreen& s) {
       ApplyScreenCommand(s, Command('v', {5, 20, 3, 10}));
     }},
    {"DoubleLineStep", [](TextScreen& s) { ApplyScreenCommand(s, Command('l', {2})); }},
    {"HeldScroll", [](TextScreen& s) { s.hold_scroll = true; }},
    {"HiddenPage",
     [](TextScreen& s) {
       s.SetMode(3);
       ApplyScreenCommand(s, Command('p', {0, 2}));
     }},
    {"CursorOutsideTheWindow",
     [](TextScreen& s) {
       ApplyScreenCommand(s, Command('v', {2, 30, 4, 12}));
       // Column 35 and row 20 both lie beyond the window's edges, 30 and 12.
       s.SetCursor(35, 20);
     }},
    {"GraphicsMode", [](TextScreen& s) { s.SetMode(4); }},
    {"OneColumnWindow",
     [](TextScreen& s) {
       // Left equals right, so each printed character fills a row.
       ApplyScreenCommand(s, Command('v', {7, 7, 0, 24}));
     }},
};

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screen, TextRuns, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pixrun
