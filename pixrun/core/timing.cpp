/*
 * Maps a BIOS model byte to timing constants; unlisted bytes get the same values as
 * MachineTiming's own defaults.
 */
#include "pixrun/core/timing.h"

namespace pixrun {

MachineTiming TimingForModel(uint8_t model_byte) {
  switch (model_byte) {
    case 0xFD:  // PCjr
      return {600, 3.0f, 0.08f, 0.01f};
    case 0xFC:  // AT
      return {4500, 23.0f, 0.015f, 0.0017f};
    default:
      return {1500, 9.0f, 0.034f, 0.0041f};
  }
}

}  // namespace pixrun
