#include "morv/ui/ui.h"

#include <memory>
#include <vector>

#include "morv/dos/host_access.h"

namespace morv {

Ui& BoundUi() {
  // Each set of bound parts gets a Ui of its own that lives as long as the thread, so a
  // reference handed out stays good while later calls find other parts bound.
  thread_local std::vector<std::unique_ptr<Ui>> made;
  host::Platform& host = Host();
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
