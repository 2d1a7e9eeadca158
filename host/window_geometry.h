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

// The largest whole scale k (at least 1) at which a window of k * base_w x k * base_h pixels,
// plus title_h for the title bar the desktop adds above it, fits a desktop area of
// desktop_w x desktop_h.
int LargestWholeScale(int desktop_w, int desktop_h, int base_w, int base_h, int title_h);

// Sharp scaling of a picture to a shown size: first each direction is enlarged by a whole
// factor with nearest-neighbour copies, then the result is smoothed to the exact size. The
// factor is the smallest whole number that reaches the shown size (at least 1, at most
// max_factor), so the smooth step only shrinks, by less than one enlarged pixel in a
// picture pixel: a whole-number stretch is copied exactly, and otherwise at most one row
// or column is blended where one picture pixel meets the next, however large the window.
struct WholeFactors {
  int x = 1, y = 1;
  bool operator==(const WholeFactors&) const = default;
};
WholeFactors SharpScaleFactors(int frame_w, int frame_h, int shown_w, int shown_h, int max_factor);

}  // namespace host
