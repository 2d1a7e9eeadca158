// Everything one run of morv keeps: the program state, the graphics context, the
// toolkit's state, the BIOS video bytes, the heap, the shared experiment, the form grid,
// the tutorial's state and the database screens' state, the exit handlers and, once
// graphics start, the machine. The program makes one Session at start and hands its
// parts down (the toolkit's as a Ui, once the machine is attached). Nothing is bound to a
// thread: two Sessions live side by side, on one thread or on two.
#pragma once

#include <cstdint>
#include <memory>

#include "host/platform.h"
#include "morv/base/program_state.h"
#include "morv/dos/bios.h"
#include "morv/dos/exit_chain.h"
#include "morv/gfx/graphics.h"
#include "morv/store/huge_array.h"
#include "morv/ui/toolkit_state.h"
#include "morv/ui/ui.h"

namespace morv {

struct ExperimentState;
struct GridState;
struct DesignState;
struct DatabaseState;

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ProgramState& state();
  gfx::Graphics& graphics();
  ToolkitState& toolkit();
  BiosVideoData& bios_video();
  ExperimentState& experiment();
  GridState& grid();
  DesignState& design();
  DatabaseState& database();
  // The heap the population arrays and the print job buffer come out of.
  HugeHeap& heap();
  // The handlers the units install as they start; the session's end runs them (the last
  // installed first) while everything they use is still there.
  ExitChain& exit_chain();
  // The text mode the machine was in when graphics started, to go back to at the end.
  uint8_t& startup_text_mode();
  // Attaches the machine the run uses (window or headless), kept until the session's
  // teardown is over, and makes the toolkit's context on it and the session's parts.
  Ui& AttachPlatform(std::unique_ptr<host::Platform> platform);
  // The attached machine; null before graphics start.
  host::Platform* platform();
  // The toolkit's context AttachPlatform made; it lives as long as the session, so exit
  // handlers may work on it.
  Ui& ui();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace morv
