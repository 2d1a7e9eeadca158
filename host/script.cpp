/*
 * Turns the text of a script into a flat list of steps. ParseScript cuts the text into lines and
 * ParseLine appends the steps of each, or returns a message, which ParseScript stores with the
 * line number before going on to the next line. A line that fails adds no steps. One line may give
 * several: text gives one key per character, and click a press and a release.
 */
#include "host/script.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "host/cp437.h"
#include "host/pc_keys.h"

namespace host {
namespace {

// Strips '\r' at the end only. The result is a view into the caller's text, so that text must
// outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Splits off the first word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  rest = Trim(rest);
  return word;
}

// Accepts only a number that fills the whole word: for "12px" from_chars stops at the p, ptr is
// not the end and the result is false. A value too large for T fails through ec.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", unsigned(c));
  return buffer;
}

bool ParseButton(std::string_view word, uint8_t& button) {
  if (word.empty() || word == "left") {
    button = kLeftButton;
  } else if (word == "right") {
    button = kRightButton;
  } else if (word == "middle") {
    button = kMiddleButton;
  } else {
    return false;
  }
  return true;
}

// Adds the steps of one line; returns an error message or "".
std::string ParseLine(std::string_view raw, int line_number, std::vector<ScriptStep>& steps) {
  std::string_view line = raw;
  // A '\r' left by CRLF line ends must go before the text command reads the line, or it would be
  // typed as Enter.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  const std::string_view command = NextWord(rest);
  if (command.empty() || command.front() == '#') return "";

  ScriptStep step;
  step.line = line_number;
  if (command == "key") {
    // The name is the rest of the line, so "key  " (a space) and "key #" work too.
    std::string_view name = Trim(rest);
    if (name.empty()) {
      // "key" and two spaces: the space bar.
      const size_t at = line.find("key") + 3;
      if (at + 1 >= line.size()) return "key needs a name";
      name = line.substr(at + 1, 1);
    }
    auto key = KeyFromName(std::string(name));
    if (!key) return "unknown key \"" + std::string(name) + "\"";
    step.kind = ScriptStep::Kind::Key;
    step.key = *key;
    steps.push_back(step);
    return "";
  }
  if (command == "text") {
    // Everything after "text " is typed as it stands, spaces included.
    const size_t at = line.find("text") + 4;
    // Skips exactly one separator, so a second space is typed. A bare "text" gives no steps and no
    // error.
    std::string_view typed = at < line.size() ? line.substr(at + 1) : std::string_view();
    // Keys gather here first, so a bad character in the middle of the text leaves steps untouched.
    std::vector<ScriptStep> keys;
    while (!typed.empty()) {
      const auto c = NextUtf8(typed);
      if (!c) return "text is not valid UTF-8";
      auto key = KeyForCharacter(*c);
      if (!key) return "no PC key types the character U+" + Hex(*c);
      step.kind = ScriptStep::Kind::Key;
      step.key = *key;
      keys.push_back(step);
    }
    steps.insert(steps.end(), keys.begin(), keys.end());
    return "";
  }
  if (command == "mouse" || command == "click") {
    const std::string_view xs = NextWord(rest), ys = NextWord(rest);
    if (!ParseNumber(xs, step.x) || !ParseNumber(ys, step.y) || !rest.empty()) {
      return std::string(command) + " needs two whole numbers X Y";
    }
    step.kind = ScriptStep::Kind::Mouse;
    step.has_position = true;
    if (command == "click") {
      step.press_buttons = kLeftButton;
      steps.push_back(step);
      ScriptStep release = step;
      release.has_position = false;
      release.press_buttons = 0;
      release.release_buttons = kLeftButton;
      steps.push_back(release);
    } else {
      steps.push_back(step);
    }
    return "";
  }
  if (command == "press" || command == "release") {
    uint8_t button = 0;
    const std::string_view word = NextWord(rest);
    if (!ParseButton(word, button) || !rest.empty()) {
      return std::string(command) + ": expected left, right or middle";
    }
    step.kind = ScriptStep::Kind::Mouse;
    (command == "press" ? step.press_buttons : step.release_buttons) = button;
    steps.push_back(step);
    return "";
  }
  if (command == "wait") {
    if (!ParseNumber(NextWord(rest), step.wait_ms) || !rest.empty()) {
      return "wait needs a whole number of milliseconds";
    }
    step.kind = ScriptStep::Kind::Wait;
    steps.push_back(step);
    return "";
  }
  if (command == "shot") {
    if (rest.empty()) return "shot needs a file name";
    step.kind = ScriptStep::Kind::Shot;
    // The trimmed rest of the line, so a file name may contain spaces.
    step.path = std::string(rest);
    steps.push_back(step);
    return "";
  }
  return "unknown command \"" + std::string(command) + "\"";
}

}  // namespace

Script ParseScript(const std::string& text) {
  Script script;
  std::string_view rest = text;
  int line_number = 0;
  while (!rest.empty()) {
    ++line_number;
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // The last line may lack a newline; find then gives npos and the whole rest is consumed, which
    // ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::string error = ParseLine(line, line_number, script.steps);
    if (!error.empty()) {
      script.errors.push_back("script line " + std::to_string(line_number) + ": " + error +
                              " (line skipped)");
    }
  }
  return script;
}

}  // namespace host
