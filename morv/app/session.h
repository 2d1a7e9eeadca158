// Everything one run of morv keeps: the program state, the graphics context, the
// toolkit's state, the shared experiment, the form grid, the tutorial's state and the database
// screens' state. The program makes one Session at start and keeps it for the run; it binds each
// part to the accessor its unit reads it through (State(), gfx::G(), Toolkit(), SharedExperiment(),
// Grid(), Design(), Database()) and fills the subsystem table. A test makes a fresh Session (or
// only the parts its unit needs); two Sessions are independent, the newer one bound until it ends.
#pragma once

#include <cstdint>
#include <memory>

#include "host/platform.h"
#include "morv/base/program_state.h"
#include "morv/dos/exit_chain.h"

namespace morv {

// The subsystems of the main menu, items 1..4.
SubsystemTable MainMenuSubsystems();

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ProgramState& state();
  // The handlers the units install as they start; the session's end runs them (the last
  // installed first) while everything they use is still there.
  ExitChain& exit_chain();
  // The text mode the machine was in when graphics started, to go back to at the end.
  uint8_t& startup_text_mode();
  // The machine the run uses (window or headless), kept until the session's teardown
  // is over; the program's units reach it through Host() meanwhile.
  void AttachPlatform(std::unique_ptr<host::Platform> platform);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace morv
