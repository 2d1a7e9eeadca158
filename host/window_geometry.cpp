/*
 * Does the integer arithmetic that places a picture in a window, maps window points back to
 * picture pixels and picks whole enlargement factors. The functions share no state; a rectangle
 * from FitRect can be handed to WindowToFrame as the shown area. Products are formed in 64 bits so
 * that large sizes do not overflow.
 */
#include "host/window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace host {

PixelRect FitRect(int out_w, int out_h, int aspect_w, int aspect_h) {
  if (aspect_w <= 0 || aspect_h <= 0) aspect_w = aspect_h = 1;
  PixelRect r;
  // Cross-multiplied comparison of the two shapes, free of rounding. For 1920 x 1080 at 4:3, 5760
  // > 4320, so the height fills, w is 1440 and x is 240.
  if (int64_t(out_w) * aspect_h > int64_t(out_h) * aspect_w) {
    r.h = out_h;
    r.w = int(int64_t(out_h) * aspect_w / aspect_h);
  } else {
    r.w = out_w;
    r.h = int(int64_t(out_w) * aspect_h / aspect_w);
  }
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

void WindowToFrame(int x, int y, const PixelRect& shown, int frame_w, int frame_h, int& frame_x,
                   int& frame_y) {
  // At least 1, because both are divisors below.
  const int w = std::max(shown.w, 1), h = std::max(shown.h, 1);
  // Floor division, so points left of or above the picture do not round to pixel 0 by
  // accident but are clamped to it.
  auto scale = [](int64_t offset, int frame_size, int shown_size) {
    const int64_t scaled = offset * frame_size;
    return scaled >= 0 ? scaled / shown_size : -((-scaled + shown_size - 1) / shown_size);
  };
  frame_x = int(std::clamp<int64_t>(scale(x - shown.x, frame_w, w), 0, std::max(frame_w - 1, 0)));
  frame_y = int(std::clamp<int64_t>(scale(y - shown.y, frame_h, h), 0, std::max(frame_h - 1, 0)));
}

int LargestWholeScale(int desktop_w, int desktop_h, int base_w, int base_h, int title_h) {
  if (base_w <= 0 || base_h <= 0) return 1;
  const int64_t across = desktop_w / base_w;
  const int64_t down = (int64_t(desktop_h) - std::max(title_h, 0)) / base_h;
  return int(std::max<int64_t>(std::min(across, down), 1));
}

WholeFactors SharpScaleFactors(int frame_w, int frame_h, int shown_w, int shown_h, int max_factor) {
  auto reaching = [max_factor](int frame, int shown) {
    if (frame <= 0 || shown <= 0) return 1;
    // Division rounded up: 640 shown at 1000 gives 1639 / 640 = 2.
    const int64_t factor = (int64_t(shown) + frame - 1) / frame;
    return int(std::clamp<int64_t>(factor, 1, std::max(max_factor, 1)));
  };
  return WholeFactors{reaching(frame_w, shown_w), reaching(frame_h, shown_h)};
}

}  // namespace host
