// The sampling-distribution demonstration is still to come: the menu item says so.
#include "morv/design/sample_design.h"
#include "morv/ui/message_box.h"

namespace morv {

void RunSamplingDistribution() {
  ShowMessage("Sampling Dist. is not available yet.");
}

}  // namespace morv
