// The machine timing table, chosen from the BIOS model byte.
#include <gtest/gtest.h>

#include "pixrun/core/timing.h"

namespace pixrun {
namespace {

TEST(MachineTiming, TableFollowsTheModelByte) {
  EXPECT_EQ(TimingForModel(0xFD).sound_count, 600);
  EXPECT_FLOAT_EQ(TimingForModel(0xFC).delay_count, 23.0f);
  EXPECT_FLOAT_EQ(TimingForModel(0xFC).answer_poll_step, 0.0017f);
  EXPECT_FLOAT_EQ(TimingForModel(0xFF).wait_step, 0.034f);
}

}  // namespace
}  // namespace pixrun
