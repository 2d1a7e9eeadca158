// The delays of TS d and G w once nobody can type any more: a window or terminal that was
// closed must not be kept open for the rest of a long delay.
#include <gtest/gtest.h>

#include <memory>

#include "host/platform.h"
#include "pixrun/front/machine_devices.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {
namespace {

host::Options HeadlessOptions() {
  host::Options options;
  options.video = host::Video::Headless;  // the virtual clock: the sleep is counted
  return options;
}

struct DelayRun {
  explicit DelayRun(bool interactive) : devices(machine, screen, interactive, true) {}
  std::unique_ptr<host::Platform> platform = host::CreateHeadless(HeadlessOptions());
  Machine machine{platform.get()};
  TextScreen screen{machine};
  MachineDevices devices;
};

TEST(Delay, EndsOnceAClosedWindowLetsNoKeyComeButRunsWhileKeysCan) {
  DelayRun open(/*interactive=*/true);
  uint64_t start = open.devices.NowMs();
  open.devices.SleepMs(60000);
  EXPECT_EQ(open.devices.NowMs() - start, 60000u);

  // The window closed: the run ends at once.
  DelayRun closed(/*interactive=*/true);
  closed.machine.keyboard().Close();
  start = closed.devices.NowMs();
  EXPECT_THROW(closed.devices.SleepMs(60000), RunEnded);
  EXPECT_LT(closed.devices.NowMs() - start, 1000u);

  // Headless, the input is over from the start (or when the script ends) and a lesson
  // draws on: its delays keep their length (on the virtual clock).
  for (bool script_ended : {false, true}) {
    DelayRun headless(/*interactive=*/false);
    if (script_ended) {
      headless.machine.keyboard().Close();
    } else {
      headless.machine.keyboard().EndInput();
    }
    start = headless.devices.NowMs();
    headless.devices.SleepMs(60000);
    EXPECT_EQ(headless.devices.NowMs() - start, 60000u) << script_ended;
  }
}

}  // namespace
}  // namespace pixrun
