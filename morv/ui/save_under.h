// The sizes of the two save-under buffers the message boxes keep the screen under them
// in (ToolkitState): the image of a 401 x 51 and a 201 x 51 rectangle, reserved once at
// start-up.
#pragma once

#include "morv/gfx/graphics.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

inline constexpr int kSaveUnderLargeWidth = 401;
inline constexpr int kSaveUnderSmallWidth = 201;
inline constexpr int kSaveUnderHeight = 51;

// Reserves both buffers for the current graphics mode (sizes as the library's image
// size query reports them), so saving a box's background never allocates.
void ReserveSaveUnderBuffers(Ui& ui);

}  // namespace morv
