// RunProgram: the start-up of a lesson run on the emulated machine, and the console that
// joins the statement loop to the machine's keyboard and the text screen.
#include <cstdio>
#include <ctime>

#include "pixrun/core/interpreter.h"
#include "pixrun/core/line_loop.h"
#include "pixrun/core/program_file.h"
#include "pixrun/machine/machine.h"
#include "pixrun/machine/timing.h"
#include "pixrun/screen/screen_commands.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

namespace {

// DOS looks at the keyboard for Ctrl-C on J, U and X; looking on every one of them would
// cost a host poll per jump, so only every so many jumps look.
constexpr uint32_t kJumpsPerBreakCheck = 64;

class MachineConsole : public Console {
 public:
  MachineConsole(Machine& machine, TextScreen& screen, bool interactive, bool repeatable)
      : machine_(machine), screen_(screen), interactive_(interactive), repeatable_(repeatable) {}

  void WriteChar(uint8_t code, bool hold_scroll) override {
    screen_.hold_scroll = hold_scroll;
    screen_.WriteChar(code);
  }

  int ReadKey() override {
    machine_.Present();
    uint16_t key = machine_.ReadKey();
    uint8_t ascii = key & 0xFF;
    return ascii != 0 ? ascii : 128 + (key >> 8);
  }

  // DOS's status check is a keyboard poll: the host's keys come into the buffer, and a
  // Ctrl-C at its head ends the run. Only a Ctrl-C really typed counts: a program that
  // merely jumps does not wait for a key, so the Ctrl-C an exhausted keyboard offers does
  // not end it and a headless loop runs to its end; only a closed window or terminal does.
  bool BreakRequested() override {
    if (++jumps_ % kJumpsPerBreakCheck != 0) return false;
    if (interactive_ && machine_.InputExhausted()) return true;
    machine_.PeekKey();
    uint16_t head = machine_.PeekWord(kBiosDataSegment, bda::kKeyboardHead);
    uint16_t tail = machine_.PeekWord(kBiosDataSegment, bda::kKeyboardTail);
    if (head == tail) return false;
    if ((machine_.PeekWord(kBiosDataSegment, head) & 0xFF) != kCtrlC) return false;
    machine_.ReadKey();
    return true;
  }

  void Step() override { machine_.Step(); }

  bool KeyWaiting() override { return machine_.KeyAvailable(); }
  void FlushKeys() override { machine_.FlushKeys(); }
  uint64_t NowMs() override { return machine_.NowMs(); }
  void SleepMs(uint32_t ms) override {
    machine_.Present();
    machine_.SleepMs(ms);
  }
  void SetForeground(int colour) override { screen_.SetForeground(colour); }
  void SetBackground(int colour) override { screen_.SetBackground(colour); }
  void RunScreenCommand(const ScreenCommand& command) override {
    ApplyScreenCommand(screen_, command);
  }
  void ShowAnswerCursor(bool shown) override {
    if (shown == answer_cursor_shown_) return;
    answer_cursor_shown_ = shown;
    ToggleGraphicsCursor(screen_);
  }

  // What the built-in functions read.
  void PutBackKey() override { machine_.PutBackKey(); }
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override {
    return machine_.PeekByte(segment, offset);
  }
  uint8_t InPort(uint16_t port) override { return machine_.In(port); }
  uint32_t TickCount() override { return machine_.TickCount(); }
  // Headless runs and runs with a seed keep the date fixed too, so they repeat exactly.
  CalendarDate Today() override {
    if (repeatable_) return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }
  int CursorColumn() override { return machine_.GetCursorPosition(machine_.ActivePage()).column; }
  int CursorRow() override { return machine_.GetCursorPosition(machine_.ActivePage()).row; }
  int VideoMode() override { return machine_.VideoMode(); }

 private:
  Machine& machine_;
  TextScreen& screen_;
  bool interactive_;
  bool repeatable_;
  uint32_t jumps_ = 0;
  bool answer_cursor_shown_ = false;
};

}  // namespace

int RunProgram(Machine& machine, host::Platform& platform, const std::vector<std::string>& args) {
  StartupResult start = PrepareProgram(args);
  if (!start.ok) {
    std::printf("%s\n", start.message.c_str());
    std::fflush(stdout);
    return 0;
  }
  TextScreen screen(machine);
  bool headless = platform.options().video == host::Video::Headless;
  MachineConsole console(machine, screen, !headless,
                         headless || platform.options().seed.has_value());
  Interpreter interpreter(console, start.byte_limit);
  interpreter.SetTiming(TimingForModel(machine.ModelByte()));
  interpreter.Load(start.text, start.file_name);
  interpreter.SeedRandom(machine.TickCount());
  screen.Reset();
  int exit_code = interpreter.Run();
  machine.Present();
  return exit_code;
}

}  // namespace pixrun
