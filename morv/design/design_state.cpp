#include "morv/design/design_state.h"

namespace morv {
namespace {

DesignState* g_design = nullptr;

}  // namespace

DesignState& Design() {
  if (g_design == nullptr) NothingBound("the sample-design state");
  return *g_design;
}

DesignState* BindDesign(DesignState* design) {
  DesignState* previous = g_design;
  g_design = design;
  return previous;
}

}  // namespace morv
