#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

ToolkitState* g_toolkit = nullptr;

}  // namespace

ToolkitState& Toolkit() {
  if (g_toolkit == nullptr) NothingBound("the toolkit state");
  return *g_toolkit;
}

ToolkitState* BindToolkit(ToolkitState* toolkit) {
  ToolkitState* previous = g_toolkit;
  g_toolkit = toolkit;
  return previous;
}

}  // namespace morv
