#include "host/window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace host {

PixelRect FitRect(int out_w, int out_h, int aspect_w, int aspect_h) {
  if (aspect_w <= 0 || aspect_h <= 0) aspect_w = aspect_h = 1;
  PixelRect r;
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

}  // namespace host
