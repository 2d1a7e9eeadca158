// Feeds arbitrary program texts to the interpreter, with a user who presses a key at the
// first error reports and Ctrl-C after that, and a limit on the lines run, so every input
// ends. Text, the screen sub-commands and the graphics statements (G, GX, N) work on the
// emulated machine's real video memory; screen image files stay in memory and K writes
// nothing. Any crash, sanitizer report or hang is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/line_loop.h"
#include "pixrun/machine/machine.h"
#include "pixrun/screen/graphics_device.h"
#include "pixrun/screen/screen_commands.h"
#include "pixrun/screen/text_output.h"

namespace {

constexpr uint64_t kStepLimit = 20000;
constexpr int kKeysBeforeCtrlC = 40;
constexpr size_t kMostImageFiles = 4;

// Screen image files by name, in memory (the names come from the input).
class MemoryImages : public pixrun::ScreenImageStore {
 public:
  bool Write(const std::string& name, const std::vector<uint8_t>& bytes) override {
    if (files_.size() >= kMostImageFiles && !files_.count(name)) return false;
    files_[name] = bytes;
    return true;
  }
  std::optional<std::vector<uint8_t>> Read(const std::string& name, size_t max_bytes) override {
    auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    std::vector<uint8_t> bytes = found->second;
    if (bytes.size() > max_bytes) bytes.resize(max_bytes);
    return bytes;
  }

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
};

// The pen with its work per command bounded: a lesson may well ask for a billion steps
// (G:x32767;f32767, a bar of 32767 x 32767), which takes as long here as it would have on
// the machines of old, and the fuzzer would call that a hang.
class BoundedGraphics : public pixrun::GraphicsDevice {
 public:
  using GraphicsDevice::GraphicsDevice;
  void RunGraphicsCommand(const pixrun::GraphicsCommand& command) override {
    pixrun::GraphicsCommand bounded = command;
    auto limit = [](int& value, int most) { value = std::clamp(value, -most, most); };
    switch (command.operation) {
      case pixrun::GraphicsOperation::Forward:
      case pixrun::GraphicsOperation::Arc:
        limit(bounded.args[0], 4000);
        break;
      case pixrun::GraphicsOperation::XScale:
      case pixrun::GraphicsOperation::YScale:
        limit(bounded.args[0], 16);
        break;
      case pixrun::GraphicsOperation::Bar:
        limit(bounded.args[0], 700);
        limit(bounded.args[1], 400);
        break;
      default:
        break;
    }
    GraphicsDevice::RunGraphicsCommand(bounded);
  }
};

class FuzzConsole : public pixrun::AllDevices {
 public:
  FuzzConsole() { screen_.Reset(); }

  pixrun::Devices devices() {
    return {*this, *this, *this, *this, *this, *this, *this, graphics_, *this};
  }

  void WriteChar(uint8_t code, bool hold_scroll) override {
    screen_.hold_scroll = hold_scroll;
    screen_.WriteChar(code);
  }
  int ReadKey() override { return ++keys_ > kKeysBeforeCtrlC ? pixrun::kCtrlC : ' '; }
  bool BreakRequested() override { return false; }
  // K's record file: the file names come from the input, so nothing is written (and the
  // write counts as done, so K goes on as it would with a disk).
  bool AppendRecord(const std::string&, std::optional<std::string_view>) override { return true; }

  void SetForeground(int colour) override { screen_.SetForeground(colour); }
  void SetBackground(int colour) override { screen_.SetBackground(colour); }
  void ShowAnswerCursor(bool) override { pixrun::ToggleGraphicsCursor(screen_); }
  void RunScreenCommand(const pixrun::ScreenCommand& command) override {
    pixrun::ApplyScreenCommand(screen_, command);
  }
  int VideoMode() override { return machine_.video().VideoMode(); }
  int PenX() override { return graphics_.pen().x; }
  int PenY() override { return graphics_.pen().y; }
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override {
    return machine_.memory().PeekByte(segment, offset);
  }

 private:
  pixrun::Machine machine_{nullptr};
  pixrun::TextScreen screen_{machine_};
  MemoryImages images_;
  BoundedGraphics graphics_{screen_, images_};
  int keys_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the program area: small areas reach the limits sooner.
  uint32_t byte_limit = 32767;
  if (size > 0 && data[0] < 0x20) {
    byte_limit = data[0] & 1 ? 8191 : 65535;
    ++data;
    --size;
  }
  if (size >= byte_limit) return 0;  // refused at start ("Prog too long")
  FuzzConsole console;
  pixrun::Interpreter interpreter(console.devices(), byte_limit);
  interpreter.Load(std::span(data, size), "FUZZ.PIX");
  interpreter.Run(kStepLimit);
  return 0;
}
