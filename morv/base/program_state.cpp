#include "morv/base/program_state.h"

namespace morv {
namespace {

ProgramState* g_state = nullptr;

}  // namespace

ProgramState& State() {
  if (g_state == nullptr) NothingBound("the program state");
  return *g_state;
}

ProgramState* BindProgramState(ProgramState* state) {
  ProgramState* previous = g_state;
  g_state = state;
  return previous;
}

SetupRecord& Setup() {
  return State().setup;
}

}  // namespace morv
