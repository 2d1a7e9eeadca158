#include "morv/ui/save_under.h"

#include "morv/ui/toolkit_state.h"

namespace morv {

void ReserveSaveUnderBuffers() {
  gfx::Graphics& g = gfx::G();
  Toolkit().save_under_large.pixels.reserve(
      g.ImageSize(0, 0, kSaveUnderLargeWidth - 1, kSaveUnderHeight - 1));
  Toolkit().save_under_small.pixels.reserve(
      g.ImageSize(0, 0, kSaveUnderSmallWidth - 1, kSaveUnderHeight - 1));
}

}  // namespace morv
