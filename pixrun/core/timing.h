// The machine timing table: four constants chosen once from the BIOS model byte. They keep
// the units of the machines the lessons were timed on; the interpreter measures the
// waits themselves with the host clock.
#pragma once

#include <cstdint>

namespace pixrun {

struct MachineTiming {
  uint16_t sound_count = 1500;       // loop count per duration unit of S
  float delay_count = 9.0f;          // counted down by 1.0 per unit of the TS d and G w delays
  float wait_step = 0.034f;          // subtracted per keyboard poll by W
  float answer_poll_step = 0.0041f;  // added to the answer timer per poll while A waits
};

MachineTiming TimingForModel(uint8_t model_byte);

}  // namespace pixrun
