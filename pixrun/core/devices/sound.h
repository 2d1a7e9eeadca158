// The speaker as the sound statements drive it.
#pragma once

#include <cstdint>

namespace pixrun {

class Sound {
 public:
  virtual ~Sound() = default;
  // Sounds `frequency_hz` until the next call; 0 is silence.
  virtual void Tone(uint32_t /*frequency_hz*/) {}
};

}  // namespace pixrun
