// The interpreter's devices wired to the emulated machine and its text screen: text goes
// through the screen's write-character routine, keys come from the BIOS keyboard buffer,
// time from the machine's clock, files from the disk, drawing to the graphics screen,
// the printer ports from the machine's LPTn files.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/disk_files.h"
#include "pixrun/core/lesson_folder.h"
#include "pixrun/machine/machine.h"
#include "pixrun/screen/graphics_device.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

class MachineDevices : public TextOutput,
                       public Keys,
                       public Clock,
                       public Screen,
                       public Ports,
                       public Sound,
                       public Printer {
 public:
  // `interactive`: a person may close the window or the terminal (a closed input then
  // ends the run at a Ctrl-C check); `repeatable`: the date stays fixed so runs repeat.
  MachineDevices(Machine& machine, TextScreen& screen, bool interactive, bool repeatable)
      : machine_(machine),
        screen_(screen),
        graphics_(screen, screen_images_),
        files_(*this, *this, *this),
        interactive_(interactive),
        repeatable_(repeatable) {
    graphics_.graphics_screen().turtle().SetWorkCheck([this] { LongDrawingStep(); });
  }

  Devices devices() { return {*this, *this, *this, files_, *this, *this, *this, graphics_, *this}; }
  GraphicsScreen& graphics_screen() { return graphics_.graphics_screen(); }
  // Where the lesson's file names lead (empty: the current directory, as a run has it;
  // otherwise ending with "/").
  void SetLessonDirectory(const std::string& directory) {
    files_.set_base_dir(directory);
    screen_images_.folder.set_directory(directory);
  }

  // TextOutput
  void WriteChar(uint8_t code, bool hold_scroll) override;
  void WriteChars(const uint8_t* codes, int count, bool hold_scroll) override;
  // Through DOS's printer output: LPT1.
  void SetPrinterEcho(bool on) override;

  // Keys
  int ReadKey() override;
  bool KeyWaiting() override;
  void FlushKeys() override;
  bool BreakRequested() override;
  bool BreakRequestedNow() override;
  void PutBackKey() override;

  // Clock
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  void WaitForUser(uint32_t step_ms, uint32_t longest_ms) override;
  void Step() override;
  uint32_t TickCount() override;
  CalendarDate Today() override;

  // Screen
  void SetForeground(int colour) override { screen_.SetForeground(colour); }
  void SetBackground(int colour) override { screen_.SetBackground(colour); }
  void ShowAnswerCursor(bool shown) override;
  void RunScreenCommand(const ScreenCommand& command) override;
  int CursorColumn() override;
  int CursorRow() override;
  int VideoMode() override;
  int PenX() override { return graphics_.pen().x; }
  int PenY() override { return graphics_.pen().y; }

  // Ports
  uint8_t PeekMemory(uint16_t segment, uint16_t offset) override;
  void PokeMemory(uint16_t segment, uint16_t offset, uint8_t value) override;
  uint8_t InPort(uint16_t port) override;
  void OutPort(uint16_t port, uint8_t value) override;
  std::optional<uint16_t> AllocateParagraphs(uint32_t paragraphs) override;

  // Printer
  bool Print(int port, uint8_t byte) override;

 private:
  // Hands the keys held back by the Ctrl-C checks to the BIOS buffer.
  void ReleaseLookedKeys();
  // The run is over: the window or the terminal was closed, or (headless) the script
  // ended a while ago (kRunAfterScriptEnds).
  // A look at the keyboard that counts `look_weight` towards the end of a run whose input
  // has ended (see kLooksAfterScriptEnds).
  bool BreakRequestedWeighing(uint32_t look_weight);
  bool RunClosed(uint32_t look_weight);
  // Between steps of a long G drawing: the clock and the display go on, and a closed
  // window ends the run.
  void LongDrawingStep();
  Machine& machine_;
  TextScreen& screen_;
  // Screen image files on the disk, by the lesson's names: saved with the name as
  // written, found ignoring case, only in the lesson's directory.
  class DiskScreenImages : public ScreenImageStore {
   public:
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::optional<std::vector<uint8_t>> Read(const std::string& name, size_t max_bytes) override;
    LessonFolder folder;
  };

  DiskScreenImages screen_images_;
  GraphicsDevice graphics_;
  DiskFiles files_;
  bool interactive_;
  bool repeatable_;
  uint32_t jumps_ = 0;
  uint32_t looks_since_close_ = 0;
  // Keys a script gave to a Ctrl-C check, for the program's next real look.
  std::deque<uint16_t> looked_keys_;
  bool answer_cursor_shown_ = false;
  std::array<bool, kPrinterPorts> printer_failure_told_{};
};

}  // namespace pixrun
