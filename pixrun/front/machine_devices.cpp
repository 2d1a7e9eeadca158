#include "pixrun/front/machine_devices.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "pixrun/core/program_file.h"
#include "pixrun/screen/font_output.h"
#include "pixrun/screen/screen_commands.h"

namespace pixrun {

namespace {

// DOS looks at the keyboard for Ctrl-C on J, U and X; looking on every one of them would
// cost a host poll per jump, so only every so many jumps look.
constexpr uint32_t kJumpsPerBreakCheck = 64;

}  // namespace

void MachineDevices::WriteChar(uint8_t code, bool hold_scroll) {
  screen_.hold_scroll = hold_scroll;
  screen_.WriteChar(code);
}

int MachineDevices::ReadKey() {
  machine_.Present();
  uint16_t key = machine_.keyboard().ReadKey();
  uint8_t ascii = key & 0xFF;
  return ascii != 0 ? ascii : 128 + (key >> 8);
}

bool MachineDevices::KeyWaiting() {
  return machine_.keyboard().KeyAvailable();
}

void MachineDevices::FlushKeys() {
  machine_.keyboard().FlushKeys();
}

// DOS's status check is a keyboard poll: the host's keys come into the buffer, and a
// Ctrl-C at its head ends the run. Only a Ctrl-C really typed counts: a program that
// merely jumps does not wait for a key, so the Ctrl-C an exhausted keyboard offers does
// not end it and a headless loop runs to its end; only a closed window or terminal does.
bool MachineDevices::BreakRequested() {
  if (++jumps_ % kJumpsPerBreakCheck != 0) return false;
  if (interactive_ && machine_.keyboard().InputExhausted()) return true;
  // Once no key can come (a headless run without a script from the start), the host is
  // not asked: each empty look counts as a wait for input there, and would close the run,
  // writing its shot, while the loop still draws.
  if (!machine_.keyboard().InputExhausted()) machine_.keyboard().PeekKey();
  uint16_t head = machine_.memory().PeekWord(kBiosDataSegment, bda::kKeyboardHead);
  uint16_t tail = machine_.memory().PeekWord(kBiosDataSegment, bda::kKeyboardTail);
  if (head == tail) return false;
  if ((machine_.memory().PeekWord(kBiosDataSegment, head) & 0xFF) != kCtrlC) return false;
  machine_.keyboard().ReadKey();
  return true;
}

void MachineDevices::PutBackKey() {
  machine_.keyboard().PutBackKey();
}

uint64_t MachineDevices::NowMs() {
  return machine_.timer().NowMs();
}

void MachineDevices::SleepMs(uint32_t ms) {
  machine_.Present();
  machine_.timer().SleepMs(ms);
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

void MachineDevices::RunGraphicsCommand(const GraphicsCommand& command) {
  graphics_.turtle().Run(command);
}

void MachineDevices::SetSpriteTable(ByteSource table) {
  graphics_.turtle().SetSpriteTable(std::move(table));
}

// Screen image files keep the name as written; one to load is found ignoring case.
bool MachineDevices::SaveScreenFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<uint8_t> image = graphics_.ScreenImageFile();
  bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  return std::fclose(file) == 0 && written;
}

bool MachineDevices::LoadScreenFile(const std::string& name) {
  std::string path = FindFileIgnoringCase(name);
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> image(kScreenImageHeaderBytes + ScreenImageBytes(16) + 1);
  size_t read = std::fread(image.data(), 1, image.size(), file);
  std::fclose(file);
  image.resize(read);
  graphics_.LoadScreenImage(image);
  return true;
}

bool MachineDevices::SaveScreenBuffer() {
  graphics_.SaveToBuffer();
  return true;
}

bool MachineDevices::RestoreScreenBuffer() {
  graphics_.RestoreFromBuffer();
  return true;
}

bool MachineDevices::DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows) {
  return graphics_.DefineCharacter(code, rows);
}

void MachineDevices::SelectFont(ByteSource font, const std::array<int, 3>& colours) {
  pixrun::SelectFont(screen_, std::move(font), colours);
}

void MachineDevices::LeaveFont(bool to_cells) {
  pixrun::LeaveFont(screen_, to_cells);
}

void MachineDevices::SetFontSteps(int row_step, int column_step) {
  screen_.font_steps = {column_step, row_step};
}

bool MachineDevices::EraseFontCharacter(uint8_t code) {
  if (!screen_.font) return false;
  EraseFontChar(screen_, code);
  return true;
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
