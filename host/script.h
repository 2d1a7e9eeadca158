// Script files: the input of a headless (or replayed) run, one line per step.
//
//   key NAME        one key (Enter, Esc, Alt-X, F6, Ctrl-C, a single character ...)
//   text STRING     each character of STRING one key (everything after "text "); the
//                   file is UTF-8, and characters of code page 437 beyond ASCII (é, ü,
//                   box characters) are typed as their CP437 codes
//   mouse X Y       move the pointer to frame pixel X, Y
//   click X Y       press the left button at X, Y, then release it (two steps)
//   press [BUTTON]  press a button (left, right or middle; left by default)
//   release [BUTTON]
//   wait MS         let MS milliseconds of the program's clock pass before the next step
//   shot FILE.png   write the display picture as it is at that moment
//   # comment, and blank lines
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/platform.h"

namespace host {

struct ScriptStep {
  enum class Kind { Key, Mouse, Wait, Shot };
  Kind kind = Kind::Key;
  int line = 0;  // line number in the file, for messages
  PcKey key;     // Key
  // Mouse: a new position (when has_position) and buttons pressed / released.
  bool has_position = false;
  int x = 0, y = 0;
  uint8_t press_buttons = 0;
  uint8_t release_buttons = 0;
  uint32_t wait_ms = 0;  // Wait
  std::string path;      // Shot
};

struct Script {
  std::vector<ScriptStep> steps;
  std::vector<std::string> errors;  // "script line N: ..." for each line that was skipped
};

// Reads a script. Bad lines are skipped with a message in errors; the rest still plays.
Script ParseScript(const std::string& text);

}  // namespace host
