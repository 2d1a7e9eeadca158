// The picture the host shows: the graphics display page with the mouse cursor drawn
// over a copy of it. The pages themselves never hold the cursor, so reading pixels or
// saving images never sees it.
#pragma once

#include "host/platform.h"
#include "morv/ui/ui.h"

namespace morv {

// The frame source for the run: the display page of `ui`'s graphics with its mouse
// cursor (the source keeps its own Ui, on the same parts). Without `draw_cursor`
// (headless runs, whose pictures are compared pixel by pixel) it is the display page
// alone.
host::FrameSource MakeDisplayFrameSource(Ui& ui, bool draw_cursor);
// A frame source that keeps showing the picture of this moment, for the time after
// graphics have closed.
host::FrameSource MakeFrozenFrameSource(const host::FrameView& frame);

}  // namespace morv
