/*
 * Reports the missing subsystem, then clears both leave flags so that neither one carries over
 * into the caller's loop; QuitProgram stays untouched.
 */
#include <string>
#include <string_view>

#include "morv/app/subsystem_stubs.h"
#include "morv/base/program_state.h"
#include "morv/ui/message_box.h"

namespace morv {
namespace {

void NotAvailableYet(std::string_view name) {
  ShowMessage(std::string(name) + " is not available yet.");
  Loop().LeaveMenu = false;
  Loop().LeaveSubsystem = false;
}

}  // namespace

void RunSimpleSample() {
  NotAvailableYet("SIMPLE SAMPLE");
}

}  // namespace morv
