#include "morv/ui/ui.h"

#include <memory>
#include <vector>

#include "morv/dos/host_access.h"

namespace morv {
namespace {

// Stands in for the host before one is set (the units start before the window opens):
// no input, nothing shown, no sound, as the units did when they found no host.
class NoHostYet final : public host::Platform {
 public:
  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override { return 0; }
  void SleepMs(uint32_t) override {}
  std::optional<host::PcKey> PollKey() override { return std::nullopt; }
  std::optional<host::MouseEvent> PollMouse() override { return std::nullopt; }
  void FlushKeys() override {}
  void SetFrameSource(host::FrameSource) override {}
  void Present() override {}
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t) override {}
  void SetCloseHandler(std::function<void()>) override {}
  void Finish() override {}

 private:
  host::Options options_;
};

}  // namespace

Ui& BoundUi() {
  // Each set of bound parts gets a Ui of its own that lives as long as the thread, so a
  // reference handed out stays good while later calls find other parts bound.
  thread_local std::vector<std::unique_ptr<Ui>> made;
  thread_local NoHostYet no_host;
  host::Platform& host = HasHost() ? Host() : no_host;
  ProgramState& program = State();
  gfx::Graphics& g = gfx::G();
  ToolkitState& toolkit = Toolkit();
  BiosVideoData& bios = BiosVideo();
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    Ui& ui = **it;
    if (&ui.host == &host && &ui.program == &program && &ui.g == &g && &ui.toolkit == &toolkit &&
        &ui.bios == &bios) {
      return ui;
    }
  }
  made.push_back(std::make_unique<Ui>(Ui{host, program, g, toolkit, bios}));
  return *made.back();
}

}  // namespace morv
