/*
 * Gives each thread its own slot for the tutorial's state: BindDesign fills it, Design reads it.
 */
#include "morv/design/design_state.h"

namespace morv {
namespace {

thread_local BoundSlot<DesignState> g_design("the sample-design state");

}  // namespace

DesignState& Design() {
  return g_design.Get();
}

DesignState* BindDesign(DesignState* design) {
  return g_design.Bind(design);
}

}  // namespace morv
