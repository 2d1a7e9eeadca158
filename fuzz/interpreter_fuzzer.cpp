// Feeds arbitrary program texts to the interpreter, with no screen, a user who presses a
// key at the first error reports and Ctrl-C after that, and a limit on the lines run, so
// every input ends. Any crash, sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pixrun/core/devices/devices.h"
#include "pixrun/core/line_loop.h"

namespace {

constexpr uint64_t kStepLimit = 20000;
constexpr int kKeysBeforeCtrlC = 40;

class FuzzConsole : public pixrun::AllDevices {
 public:
  void WriteChar(uint8_t code, bool) override { checksum_ = checksum_ * 31 + code; }
  int ReadKey() override { return ++keys_ > kKeysBeforeCtrlC ? pixrun::kCtrlC : ' '; }
  bool BreakRequested() override { return false; }
  // K's record file: the file names come from the input, so nothing is written (and the
  // write counts as done, so K goes on as it would with a disk).
  bool AppendRecord(const std::string&, std::optional<std::string_view>) override { return true; }

 private:
  uint32_t checksum_ = 0;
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
