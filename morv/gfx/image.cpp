// Saving screen rectangles and putting them back.
#include <cstdlib>

#include "morv/gfx/state.h"

namespace gfx {

unsigned Graphics::ImageSize(int x1, int y1, int x2, int y2) const {
  // A 4-byte header (width and height) and one byte a pixel.
  const unsigned w = static_cast<unsigned>(std::abs(x2 - x1)) + 1;
  const unsigned h = static_cast<unsigned>(std::abs(y2 - y1)) + 1;
  return 4 + w * h;
}

// Pixels off the screen are saved as 0; the viewport does not limit saving.
void Graphics::GetImage(int x1, int y1, int x2, int y2, Image& image) const {
  State& s = *state_;
  if (!s.Ready()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A rectangle far larger than the screen is a caller's mistake, not a picture to save.
  if (int64_t(x2) - x1 >= 4 * s.width || int64_t(y2) - y1 >= 4 * s.height) {
    s.error = kGrError;
    image = Image{};
    return;
  }
  image.width = x2 - x1 + 1;
  image.height = y2 - y1 + 1;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  const uint8_t* page = s.pages[s.active].data();
  for (int y = 0; y < image.height; ++y) {
    const int ay = s.view.y1 + y1 + y;
    if (ay < 0 || ay >= s.height) continue;
    for (int x = 0; x < image.width; ++x) {
      const int ax = s.view.x1 + x1 + x;
      if (ax < 0 || ax >= s.width) continue;
      image.pixels[static_cast<size_t>(y) * image.width + x] =
          page[static_cast<size_t>(ay) * s.width + ax];
    }
  }
}

// Not puts the inverted picture: every index XOR 15 (on the two-colour screen, lit and
// dark swap). Putting an image twice with Xor leaves the screen as it was.
void Graphics::PutImage(int x, int y, const Image& image, PutMode mode) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return;
  uint8_t* page = s.Active();
  for (int iy = 0; iy < image.height; ++iy) {
    const int ay = s.view.y1 + y + iy;
    if (ay < s.clip_y1 || ay > s.clip_y2) continue;
    const uint8_t* src = image.pixels.data() + static_cast<size_t>(iy) * image.width;
    uint8_t* row = page + static_cast<size_t>(ay) * s.width;
    for (int ix = 0; ix < image.width; ++ix) {
      const int ax = s.view.x1 + x + ix;
      if (ax < s.clip_x1 || ax > s.clip_x2) continue;
      const uint8_t v = s.Stored(src[ix]);
      uint8_t& d = row[ax];
      switch (mode) {
        case PutMode::Copy:
          d = v;
          break;
        case PutMode::Xor:
          d = d ^ v;
          break;
        case PutMode::Or:
          d = d | v;
          break;
        case PutMode::And:
          d = d & v;
          break;
        case PutMode::Not:
          d = v ^ 15;
          break;
      }
    }
  }
}

}  // namespace gfx
