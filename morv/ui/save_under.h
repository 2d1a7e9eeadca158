// The two save-under buffers the message boxes keep the screen under them in. They are
// reserved once at start-up, for the image of a 401 x 51 and a 201 x 51 rectangle.
#pragma once

#include "morv/gfx/graphics.h"

namespace morv {

inline constexpr int kSaveUnderLargeWidth = 401;
inline constexpr int kSaveUnderSmallWidth = 201;
inline constexpr int kSaveUnderHeight = 51;

inline gfx::Image SaveUnderLarge;
inline gfx::Image SaveUnderSmall;

// Reserves both buffers for the current graphics mode (sizes as the library's image
// size query reports them), so saving a box's background never allocates.
void ReserveSaveUnderBuffers();

}  // namespace morv
