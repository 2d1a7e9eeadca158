// Fill patterns and the filling of rectangles.
#include "morv/gfx/state.h"

namespace gfx {

const std::array<uint8_t, 8>& FillPatternBits(int style) {
  // Rows top to bottom, bit 7 leftmost; a 1 bit takes the fill colour, a 0 bit the
  // background colour.
  static constexpr std::array<std::array<uint8_t, 8>, 12> kPatterns = {{
      {0, 0, 0, 0, 0, 0, 0, 0},                          // empty
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
      {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
      {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // heavy slashes
      {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // heavy back slashes
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light back slashes
      {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // light hatch
      {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},  // heavy cross hatch
      {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
      {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // wide dots
      {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
  }};
  return kPatterns[style >= 0 && style < 12 ? style : 1];
}

bool Graphics::State::PatternBit(int ax, int ay) const {
  const std::array<uint8_t, 8>& bits =
      fill.pattern == kUserFill ? fill.user_pattern : FillPatternBits(fill.pattern);
  return (bits[ay & 7] >> (7 - (ax & 7))) & 1;
}

void Graphics::State::FillRect(int ax1, int ay1, int ax2, int ay2) {
  if (ax1 > ax2) std::swap(ax1, ax2);
  if (ay1 > ay2) std::swap(ay1, ay2);
  ax1 = std::max(ax1, clip_x1);
  ay1 = std::max(ay1, clip_y1);
  ax2 = std::min(ax2, clip_x2);
  ay2 = std::min(ay2, clip_y2);
  if (ax1 > ax2 || ay1 > ay2) return;
  const uint8_t on = Stored(fill.color);
  const uint8_t off = Stored(bk_color);
  uint8_t* page = Active();
  if (fill.pattern == kSolidFill || fill.pattern == kEmptyFill) {
    const uint8_t value = fill.pattern == kSolidFill ? on : off;
    for (int y = ay1; y <= ay2; ++y) {
      uint8_t* row = page + static_cast<size_t>(y) * width;
      std::fill(row + ax1, row + ax2 + 1, value);
    }
    return;
  }
  for (int y = ay1; y <= ay2; ++y) {
    uint8_t* row = page + static_cast<size_t>(y) * width;
    for (int x = ax1; x <= ax2; ++x) row[x] = PatternBit(x, y) ? on : off;
  }
}

}  // namespace gfx
