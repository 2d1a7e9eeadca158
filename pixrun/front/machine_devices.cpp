#include "pixrun/front/machine_devices.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// How long a headless run goes on after its script ended, if it does not wait for a key
// (which ends it at once): a lesson that draws or plays on after the last key finishes
// that (its shot shows the end, and a busy stretch before the next answer still gets keys
// a look kept for it), one that loops for ever ends. Counted in looks at the keyboard
// (one every kJumpsPerBreakCheck jumps; a look between the steps of a long drawing, which
// come every Turtle::kStepsPerWorkCheck dots, weighs kDrawingLookWeight), not in seconds,
// so that a run ends at the same statement however busy the machine is.
constexpr uint32_t kLooksAfterScriptEnds = 20000;
constexpr uint32_t kDrawingLookWeight = 1000;

// How long a delay sleeps before it looks whether the window was closed.
constexpr uint32_t kSleepSliceMs = 50;

}  // namespace

void MachineDevices::WriteChar(uint8_t code, bool hold_scroll) {
  screen_.hold_scroll = hold_scroll;
  screen_.WriteChar(code);
}

void MachineDevices::WriteChars(const uint8_t* codes, int count, bool hold_scroll) {
  screen_.hold_scroll = hold_scroll;
  screen_.WriteRun(codes, count);
}

void MachineDevices::SetPrinterEcho(bool on) {
  if (!on) {
    screen_.printer_echo = nullptr;
    return;
  }
  screen_.printer_echo = [this](uint8_t code) { Print(1, code); };
}

// Once no key can come the run ends here: the Ctrl-C an exhausted keyboard offers would go
// through the lesson's key table, which may make it any other key. A closed window ends
// the run at once; a headless run first reads the keys its script typed.
int MachineDevices::ReadKey() {
  machine_.Present();
  ReleaseLookedKeys();
  KeyboardBios& keyboard = machine_.keyboard();
  if (interactive_ && keyboard.Closed()) throw RunEnded{};
  std::optional<uint16_t> typed = keyboard.ReadTypedKey();
  if (!typed || (interactive_ && keyboard.Closed())) throw RunEnded{};
  uint16_t key = *typed;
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

// DOS's status check is a keyboard poll: a Ctrl-C at the head of the buffer ends the run.
// The host's next key is looked at first, past the buffer, as the BIOS sees Ctrl-Break:
// a Ctrl-C typed into a loop whose buffer is full still stops it. Only a Ctrl-C really
// typed counts, and a closed window or terminal (at once) or the end of the script
// (kLooksAfterScriptEnds): a run that never had input (headless without a script) loops on.
bool MachineDevices::BreakRequested() {
  if (++jumps_ % kJumpsPerBreakCheck != 0) return false;
  return BreakRequestedNow();
}

bool MachineDevices::BreakRequestedNow() {
  return BreakRequestedWeighing(1);
}

bool MachineDevices::BreakRequestedWeighing(uint32_t look_weight) {
  KeyboardBios& keyboard = machine_.keyboard();
  if (RunClosed(look_weight)) return true;
  // For the host this look is a step of the lesson's work, not a wait for a key: the page
  // tells its user the lesson waits only when it does (on the real clock of a person's
  // run a step changes nothing else; a scripted headless run keeps its busy-wait rules).
  if (interactive_ && machine_.platform()) machine_.platform()->WorkStep();
  if (std::optional<uint16_t> key = keyboard.TakeHostKey()) {
    if ((*key & 0xFF) == kCtrlC) return true;
    // A script types only when the program waits for a key, and the host takes any empty
    // look for such a wait: a key this look brought is held back until the program really
    // asks, so the flush of the A statement that follows the loop does not lose it. (A
    // person at the window or the terminal types ahead, and loses that, as on a PC; a
    // key that finds the buffer full is lost.)
    if (!interactive_ && looked_keys_.size() < kMostLookedKeys) {
      looked_keys_.push_back(*key);
    } else {
      keyboard.PushKey(*key);
    }
  }
  std::optional<uint16_t> head = keyboard.BufferedKey();
  if (head && (*head & 0xFF) == kCtrlC) {
    keyboard.ReadKey();
    return true;
  }
  return false;
}

bool MachineDevices::RunClosed(uint32_t look_weight) {
  if (!machine_.keyboard().Closed()) return false;
  if (interactive_) return true;
  looks_since_close_ += look_weight;
  return looks_since_close_ > kLooksAfterScriptEnds;
}

// A look at the keyboard, as between the notes of S: the window's events are taken (a
// close), a script goes on (and may end), and Ctrl-C stops the drawing too.
void MachineDevices::LongDrawingStep() {
  machine_.Present();
  if (BreakRequestedWeighing(kDrawingLookWeight)) throw RunEnded{};
}

void MachineDevices::PutBackKey() {
  machine_.keyboard().PutBackKey();
}

uint64_t MachineDevices::NowMs() {
  return machine_.timer().NowMs();
}

// A closed window or terminal ends the run; a long delay (TS d, G w of many thousand
// units) must not keep it open, so a run a person can close sleeps in slices and the run
// ends as soon as it is closed.
void MachineDevices::SleepMs(uint32_t ms) {
  machine_.Present();
  if (!interactive_) {
    machine_.timer().SleepMs(ms);
    return;
  }
  while (ms > 0 && !machine_.keyboard().Closed()) {
    uint32_t slice = std::min(ms, kSleepSliceMs);
    machine_.timer().SleepMs(slice);
    ms -= slice;
  }
  if (machine_.keyboard().Closed()) throw RunEnded{};
}

void MachineDevices::WaitForUser(uint32_t step_ms, uint32_t longest_ms) {
  host::Platform* platform = machine_.platform();
  // A script's keys are no window events: while one plays, the run looks as often as
  // before.
  if (!interactive_ || platform == nullptr || platform->options().video != host::Video::Window ||
      !platform->options().script_path.empty()) {
    SleepMs(step_ms);
    return;
  }
  machine_.Present();
  machine_.timer().WaitForInput(std::max(step_ms, longest_ms));
  if (machine_.keyboard().Closed()) throw RunEnded{};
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

// The interpreter's own cursor: pixels in font mode, and on the write page (which the BIOS
// cursor of the page on show is not).
int MachineDevices::CursorColumn() {
  return screen_.state().cursor_column;
}

int MachineDevices::CursorRow() {
  return screen_.state().cursor_row;
}

int MachineDevices::VideoMode() {
  return machine_.video().VideoMode();
}

// GX names are the lesson's own (lesson_names.h): files of its folder, never a device.
bool MachineDevices::DiskScreenImages::Write(const std::string& name,
                                             const std::vector<uint8_t>& bytes) {
  LessonName parsed = ParseLessonName(name);
  if (parsed.kind != LessonName::Kind::File) return false;
  FilePtr file = folder.Open(parsed.parts, LessonAccess::Replace);
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

std::optional<std::vector<uint8_t>> MachineDevices::DiskScreenImages::Read(const std::string& name,
                                                                           size_t max_bytes) {
  LessonName parsed = ParseLessonName(name);
  if (parsed.kind != LessonName::Kind::File) return std::nullopt;
  return folder.Read(parsed.parts, max_bytes);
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
