// Devices for tests: a console that records what the interpreter writes and hands out
// typed keys; K's record file and L's lessons are real files (in the current directory
// unless a test names another).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/disk_files.h"
#include "pixrun/core/line_loop.h"

namespace pixrun::testing {

class RecordingConsole : public AllDevices {
 public:
  // `base_dir`: where the lesson's file names lead (empty: the current directory).
  explicit RecordingConsole(std::vector<int> keys = {}, const std::string& base_dir = "")
      : keys_(keys.begin(), keys.end()), disk_(*this, *this, *this, base_dir) {}

  void WriteChar(uint8_t code, bool hold_scroll) override {
    codes.push_back(static_cast<char>(code));
    holds.push_back(hold_scroll);
  }
  // With no typed key left, the user types Ctrl-C (as a script that has ended).
  int ReadKey() override {
    ++keys_read;
    if (keys_.empty()) return kCtrlC;
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool AppendRecord(const std::string& file_name, std::optional<std::string_view> line) override {
    return disk_.AppendRecord(file_name, line);
  }
  std::optional<std::vector<uint8_t>> ReadLessonFile(const std::string& name,
                                                     size_t max_bytes) override {
    return disk_.ReadLessonFile(name, max_bytes);
  }

  // What was written, with every new line (13) shown as "\n".
  std::string Text() const {
    std::string text = codes;
    for (char& c : text) {
      if (c == 13) c = '\n';
    }
    return text;
  }

  std::string codes;
  std::vector<bool> holds;
  int keys_read = 0;

 private:
  std::deque<int> keys_;
  DiskFiles disk_;
};

// A lesson given as plain text, run to its end with the typed keys.
struct LessonRun {
  explicit LessonRun(const std::string& text, std::vector<int> keys = {},
                     uint32_t byte_limit = 32767, const std::string& base_dir = "")
      : console(std::move(keys), base_dir), interpreter(console.devices(), byte_limit) {
    interpreter.Load(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                     "LESSON.PIX");
  }
  std::string Run(uint64_t step_limit = 100000) {
    interpreter.Run(step_limit);
    return console.Text();
  }

  RecordingConsole console;
  Interpreter interpreter;
};

// The text of an error report as it appears on the screen.
inline std::string ErrorReport(const std::string& word, const std::string& line) {
  return "\n" + word + " error in following line:\n" + line +
         "\nHold down Ctrl key and type C to end,\nor press any other key to go on. ";
}

}  // namespace pixrun::testing
