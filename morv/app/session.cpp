#include "morv/app/session.h"

#include <optional>

#include "morv/database_screens/database_state.h"
#include "morv/design/design_state.h"
#include "morv/sampling/sampling.h"
#include "morv/views/grid.h"

namespace morv {

struct Session::Parts {
  // Made first, so it goes last: the teardown still shows and logs on it.
  std::unique_ptr<host::Platform> platform;
  ExitChain exit_chain;
  // Before every part that holds arrays, so it goes after them.
  HugeHeap heap;
  BiosVideoData bios_video;
  uint8_t startup_text_mode = kBiosModeColourText;
  ProgramState state;
  gfx::Graphics graphics;
  ToolkitState toolkit;
  ExperimentState experiment;
  GridState grid;
  DesignState design;
  DatabaseState database;
  // The toolkit's context, once the machine is there.
  std::optional<Ui> ui;
};

Session::Session() : parts_(std::make_unique<Parts>()) {}

Session::~Session() {
  // The teardown: the exit handlers in their order (the start-up's gives the screen back,
  // then the units' own), then the machine goes.
  parts_->exit_chain.Run();
  if (parts_->platform) parts_->platform->SetCloseHandler(nullptr);
}

ProgramState& Session::state() {
  return parts_->state;
}
gfx::Graphics& Session::graphics() {
  return parts_->graphics;
}
ToolkitState& Session::toolkit() {
  return parts_->toolkit;
}
BiosVideoData& Session::bios_video() {
  return parts_->bios_video;
}
ExperimentState& Session::experiment() {
  return parts_->experiment;
}
GridState& Session::grid() {
  return parts_->grid;
}
DesignState& Session::design() {
  return parts_->design;
}
DatabaseState& Session::database() {
  return parts_->database;
}
HugeHeap& Session::heap() {
  return parts_->heap;
}
ExitChain& Session::exit_chain() {
  return parts_->exit_chain;
}
uint8_t& Session::startup_text_mode() {
  return parts_->startup_text_mode;
}

Ui& Session::AttachPlatform(std::unique_ptr<host::Platform> platform) {
  parts_->platform = std::move(platform);
  parts_->ui.emplace(
      Ui{*parts_->platform, parts_->state, parts_->graphics, parts_->toolkit, parts_->bios_video});
  return *parts_->ui;
}

host::Platform* Session::platform() {
  return parts_->platform.get();
}

Ui& Session::ui() {
  return parts_->ui.value();
}

}  // namespace morv
