// Where the picture sits in a window of any size, and where a window point falls in the
// picture. Plain arithmetic, apart from SDL, so it can be tested.
#pragma once

namespace host {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of shape aspect_w : aspect_h centred in an out_w x out_h area
// (black bars fill the rest).
PixelRect FitRect(int out_w, int out_h, int aspect_w, int aspect_h);

// The picture pixel under window point (x, y) when the frame_w x frame_h picture is shown
// in `shown`; points on the bars are clamped to the nearest edge pixel.
void WindowToFrame(int x, int y, const PixelRect& shown, int frame_w, int frame_h, int& frame_x,
                   int& frame_y);

}  // namespace host
