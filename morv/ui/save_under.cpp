/*
 * Reserves capacity from ImageSize, whose corners are inclusive, so a width of 401 runs from 0 to
 * 400.
 */
#include "morv/ui/save_under.h"

#include "morv/ui/ui.h"

namespace morv {

void ReserveSaveUnderBuffers(Ui& ui) {
  gfx::Graphics& g = ui.g;
  ui.toolkit.save_under_large.pixels.reserve(
      g.ImageSize(0, 0, kSaveUnderLargeWidth - 1, kSaveUnderHeight - 1));
  ui.toolkit.save_under_small.pixels.reserve(
      g.ImageSize(0, 0, kSaveUnderSmallWidth - 1, kSaveUnderHeight - 1));
}

}  // namespace morv
