#include "morv/ui/save_under.h"

namespace morv {

void ReserveSaveUnderBuffers() {
  gfx::Graphics& g = gfx::G();
  SaveUnderLarge.pixels.reserve(g.ImageSize(0, 0, kSaveUnderLargeWidth - 1, kSaveUnderHeight - 1));
  SaveUnderSmall.pixels.reserve(g.ImageSize(0, 0, kSaveUnderSmallWidth - 1, kSaveUnderHeight - 1));
}

}  // namespace morv
