#include "morv/experiment/experiment_screen.h"

#include "morv/ui/message_box.h"

namespace morv {

// The screen itself is still to come: until then a slot opens to this message.
void RunExperimentScreen(const DbContext& /*db*/, int /*population*/, int /*slot*/) {
  ShowMessage("The experiment screen is not available yet.");
}

}  // namespace morv
