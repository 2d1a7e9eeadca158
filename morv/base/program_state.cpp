/*
 * Keeps a per-thread slot through which State() reaches the ProgramState that BindProgramState put
 * there.
 */
#include "morv/base/program_state.h"

namespace morv {
namespace {

thread_local BoundSlot<ProgramState> g_state("the program state");

}  // namespace

ProgramState& State() {
  return g_state.Get();
}

ProgramState* BindProgramState(ProgramState* state) {
  return g_state.Bind(state);
}

}  // namespace morv
