/*
 * Gives each thread its own slot for the toolkit state, which BindToolkit sets and Toolkit reads.
 */
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

thread_local BoundSlot<ToolkitState> g_toolkit("the toolkit state");

}  // namespace

ToolkitState& Toolkit() {
  return g_toolkit.Get();
}

ToolkitState* BindToolkit(ToolkitState* toolkit) {
  return g_toolkit.Bind(toolkit);
}

}  // namespace morv
