#include "pixrun/front/machine_devices.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "pixrun/core/devices/lesson_names.h"
#include "pixrun/screen/screen_commands.h"

namespace pixrun {

namespace {

// DOS looks at the keyboard for Ctrl-C on J, U and X; looking on every one of them would
// cost a host poll per jump, so only every so many jumps look.
constexpr uint32_t kJumpsPerBreakCheck = 64;

// As many keys as the BIOS buffer holds: a script that types more into a loop that never
// asks has lost its way anyway.
constexpr size_t kMostLookedKeys = 15;

// How long a delay sleeps before it looks whether the window was closed.
constexpr uint32_t kSleepSliceMs = 50;

}  // namespace

void MachineDevices::WriteChar(uint8_t code, bool hold_scroll) {
  screen_.hold_scroll = hold_scroll;
  screen_.WriteChar(code);
}

void MachineDevices::SetPrinterEcho(bool on) {
  if (!on) {
    screen_.printer_echo = nullptr;
    return;
  }
  screen_.printer_echo = [this](uint8_t code) { Print(1, code); };
}

int MachineDevices::ReadKey() {
  machine_.Present();
  ReleaseLookedKeys();
  uint16_t key = machine_.keyboard().ReadKey();
  uint8_t ascii = key & 0xFF;
  return ascii != 0 ? ascii : 128 + (key >> 8);
}

bool MachineDevices::KeyWaiting() {
  ReleaseLookedKeys();
  return machine_.keyboard().KeyAvailable();
}

// Keys a look took from a script are not flushed: the script has not typed them yet.
void MachineDevices::FlushKeys() {
  machine_.keyboard().FlushKeys();
}

void MachineDevices::ReleaseLookedKeys() {
  while (!looked_keys_.empty() && machine_.keyboard().PushKey(looked_keys_.front())) {
    looked_keys_.pop_front();
  }
}

// DOS's status check is a keyboard poll: the host's keys come into the buffer, and a
// Ctrl-C at its head ends the run. Only a Ctrl-C really typed counts: a program that
// merely jumps does not wait for a key, so the Ctrl-C an exhausted keyboard offers does
// not end it and a headless loop runs to its end; only a closed window or terminal does.
bool MachineDevices::BreakRequested() {
  if (++jumps_ % kJumpsPerBreakCheck != 0) return false;
  return BreakRequestedNow();
}

bool MachineDevices::BreakRequestedNow() {
  if (interactive_ && machine_.keyboard().InputExhausted()) return true;
  // Once no key can come (a headless run without a script from the start), the host is
  // not asked: each empty look counts as a wait for input there, and would close the run,
  // writing its shot, while the loop still draws.
  uint16_t head = machine_.memory().PeekWord(kBiosDataSegment, bda::kKeyboardHead);
  const bool buffer_was_empty =
      head == machine_.memory().PeekWord(kBiosDataSegment, bda::kKeyboardTail);
  if (!machine_.keyboard().InputExhausted()) machine_.keyboard().PeekKey();
  uint16_t tail = machine_.memory().PeekWord(kBiosDataSegment, bda::kKeyboardTail);
  if (head == tail) return false;
  if ((machine_.memory().PeekWord(kBiosDataSegment, head) & 0xFF) == kCtrlC) {
    machine_.keyboard().ReadKey();
    return true;
  }
  // A script types only when the program waits for a key, and the host takes any empty
  // look for such a wait: a key this look brought is held back until the program really
  // asks, so the flush of the A statement that follows the loop does not lose it. (A
  // person at the window or the terminal types ahead, and loses that, as on a PC.)
  if (!interactive_ && buffer_was_empty && looked_keys_.size() < kMostLookedKeys) {
    looked_keys_.push_back(machine_.keyboard().ReadKey());
  }
  return false;
}

void MachineDevices::PutBackKey() {
  machine_.keyboard().PutBackKey();
}

uint64_t MachineDevices::NowMs() {
  return machine_.timer().NowMs();
}

// A closed window or terminal ends the run at the next Ctrl-C check; a long delay (TS d,
// G w of many thousand units) must not keep it open until then, so a run a person can
// close sleeps in slices and stops once no key can come.
void MachineDevices::SleepMs(uint32_t ms) {
  machine_.Present();
  if (!interactive_) {
    machine_.timer().SleepMs(ms);
    return;
  }
  while (ms > 0 && !machine_.keyboard().InputExhausted()) {
    uint32_t slice = std::min(ms, kSleepSliceMs);
    machine_.timer().SleepMs(slice);
    ms -= slice;
  }
}

void MachineDevices::Step() {
  machine_.Step();
}

uint32_t MachineDevices::TickCount() {
  return machine_.timer().TickCount();
}

// Runs with a seed or on the virtual clock keep the date fixed too, so they repeat exactly.
CalendarDate MachineDevices::Today() {
  if (repeatable_) return {};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void MachineDevices::ShowAnswerCursor(bool shown) {
  if (shown == answer_cursor_shown_) return;
  answer_cursor_shown_ = shown;
  ToggleGraphicsCursor(screen_);
}

void MachineDevices::RunScreenCommand(const ScreenCommand& command) {
  ApplyScreenCommand(screen_, command);
}

int MachineDevices::CursorColumn() {
  return machine_.video().GetCursorPosition(machine_.video().ActivePage()).column;
}

int MachineDevices::CursorRow() {
  return machine_.video().GetCursorPosition(machine_.video().ActivePage()).row;
}

int MachineDevices::VideoMode() {
  return machine_.video().VideoMode();
}

// GX names are the lesson's own (lesson_names.h): files of its directory, never a device.
bool MachineDevices::DiskScreenImages::Write(const std::string& name,
                                             const std::vector<uint8_t>& bytes) {
  LessonName resolved = ResolveLessonName(name, base_dir);
  if (resolved.kind != LessonName::Kind::File) return false;
  std::error_code error;
  if (std::filesystem::exists(resolved.path, error) && !resolved.exists) return false;
  std::FILE* file = std::fopen(resolved.path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::optional<std::vector<uint8_t>> MachineDevices::DiskScreenImages::Read(const std::string& name,
                                                                           size_t max_bytes) {
  LessonName resolved = ResolveLessonName(name, base_dir);
  if (resolved.kind != LessonName::Kind::File || !resolved.exists) return std::nullopt;
  std::FILE* file = std::fopen(resolved.path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes(max_bytes);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return bytes;
}

uint8_t MachineDevices::PeekMemory(uint16_t segment, uint16_t offset) {
  return machine_.memory().PeekByte(segment, offset);
}

void MachineDevices::PokeMemory(uint16_t segment, uint16_t offset, uint8_t value) {
  machine_.memory().PokeByte(segment, offset, value);
}

uint8_t MachineDevices::InPort(uint16_t port) {
  return machine_.ports().In(port);
}

void MachineDevices::OutPort(uint16_t port, uint8_t value) {
  machine_.ports().Out(port, value);
}

}  // namespace pixrun

namespace pixrun {

std::optional<uint16_t> MachineDevices::AllocateParagraphs(uint32_t paragraphs) {
  uint16_t segment = machine_.AllocateParagraphs(paragraphs);
  if (segment == 0) return std::nullopt;
  return segment;
}

// A printer file that cannot be written is said once, on stderr: the lesson goes on, as
// it would with a printer that is switched off.
bool MachineDevices::Print(int port, uint8_t byte) {
  if (machine_.printers().PrintCharacter(port, byte)) return true;
  if (port >= 1 && port <= kPrinterPorts && !printer_failure_told_[size_t(port - 1)]) {
    printer_failure_told_[size_t(port - 1)] = true;
    std::fprintf(stderr, "pixrun: cannot write the printer file %s\n",
                 machine_.printers().FileName(port).c_str());
  }
  return false;
}

}  // namespace pixrun
