// Text in the 8 x 8 bitmap font and the two stroked fonts.
//
// Metrics. The bitmap font: a cell of 8n x 8n pixels at size n, each glyph pixel an
// n x n block. The stroked fonts: at size 4 the Triplex capitals are 21 pixels tall and
// the Small ones 6.5; size n is n/4 of that, and size 0 uses the user character size
// (mult/div of the size-4 scale, separately in x and y). Strokes are 1 pixel wide in the
// drawing colour; the line style does not apply to text.
//
// Justification places the text's box relative to the point: left/centre/right on the
// box's width, top/centre/bottom on its height. The box of the bitmap font is its
// cells (bottom: the last row just above the point); that of a stroked font runs from
// the top of its tallest glyph (a little above the capitals) to the baseline (bottom:
// the baseline on the point, descenders below it). TextHeight is the box height.
#include <cmath>

#include "font8x8.h"
#include "morv/gfx/state.h"
#include "smallstrokes.h"
#include "triplexstrokes.h"

namespace gfx {
namespace {

const fontgen::StrokeFont* StrokeFontOf(int font) {
  if (font == kTriplexFont) return &fonts::kTriplexStrokes;
  if (font == kSmallFont) return &fonts::kSmallStrokes;
  return nullptr;
}

// Pixels per font unit at size 4.
double Size4Scale(int font) {
  return font == kTriplexFont ? 1.0 : 0.31;
}

struct Scale {
  double x = 1, y = 1;
};

Scale StrokeScale(const TextSettings& t) {
  const double base = Size4Scale(t.font);
  if (t.size == 0) {
    const int div_x = t.div_x > 0 ? t.div_x : 1;
    const int div_y = t.div_y > 0 ? t.div_y : 1;
    return {base * t.mult_x / div_x, base * t.mult_y / div_y};
  }
  return {base * t.size / 4.0, base * t.size / 4.0};
}

int BitmapSize(const TextSettings& t) {
  return std::clamp(t.size, 1, 10);
}

const fontgen::StrokeGlyph& GlyphOf(const fontgen::StrokeFont& font, uint8_t code) {
  int index = code - font.first_code;
  if (index < 0 || index >= font.glyph_count) index = ' ' - font.first_code;  // no glyph: a blank
  return font.glyphs[index];
}

int StrokeUnits(const fontgen::StrokeFont& font, std::string_view text) {
  int units = 0;
  for (char ch : text) {
    const auto& g = GlyphOf(font, static_cast<uint8_t>(ch));
    units += g.right - g.left;
  }
  return units;
}

int Width(const TextSettings& t, std::string_view text) {
  if (const auto* font = StrokeFontOf(t.font))
    return static_cast<int>(std::lround(StrokeUnits(*font, text) * StrokeScale(t).x));
  return 8 * BitmapSize(t) * static_cast<int>(text.size());
}

// The top of a stroked font's text box: the top of its tallest glyph (brackets, $), a
// little above the capitals, so that a title top-justified just inside a clipping edge
// keeps the tops of its capitals.
int TallestTop(const fontgen::StrokeFont& font) {
  int top = font.cap_top;
  for (int i = 0; i < font.glyph_count; ++i) {
    const fontgen::StrokeGlyph& g = font.glyphs[i];
    for (int k = 0; k < g.count; ++k) {
      if (font.points[2 * (g.first + k)] == fontgen::kPenUp) continue;
      top = std::min<int>(top, font.points[2 * (g.first + k) + 1]);
    }
  }
  return top;
}

int BoxTop(const fontgen::StrokeFont& font) {
  static const int triplex_top = TallestTop(fonts::kTriplexStrokes);
  static const int small_top = TallestTop(fonts::kSmallStrokes);
  return &font == &fonts::kTriplexStrokes ? triplex_top : small_top;
}

int Height(const TextSettings& t) {
  if (const auto* font = StrokeFontOf(t.font))
    return static_cast<int>(std::lround((font->baseline - BoxTop(*font)) * StrokeScale(t).y));
  return 8 * BitmapSize(t);
}

// Maps a point of horizontal text to the screen: unchanged, or turned a quarter left
// about the text point (x, y) for vertical text, which reads upwards.
struct Placement {
  bool vertical = false;
  int x = 0, y = 0;
  void Map(int& px, int& py) const {
    if (!vertical) return;
    const int dx = px - x, dy = py - y;
    px = x + dy;
    py = y - dx;
  }
};

}  // namespace

void Graphics::SetTextStyle(int font, TextDirection direction, int size) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (font != kDefaultFont && font != kTriplexFont && font != kSmallFont) {
    s.error = kGrInvalidFontNum;
    return;
  }
  s.text.font = font;
  s.text.direction =
      direction == TextDirection::Vertical ? TextDirection::Vertical : TextDirection::Horizontal;
  s.text.size = std::clamp(size, 0, 10);
}

void Graphics::SetUserCharSize(int mult_x, int div_x, int mult_y, int div_y) {
  State& s = *state_;
  if (!s.Ready()) return;
  if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0) {
    s.error = kGrError;
    return;
  }
  s.text.mult_x = mult_x;
  s.text.div_x = div_x;
  s.text.mult_y = mult_y;
  s.text.div_y = div_y;
}

void Graphics::SetTextJustify(HJustify horiz, VJustify vert) {
  State& s = *state_;
  if (!s.Ready()) return;
  s.text.horiz = horiz;
  s.text.vert = vert;
}

TextSettings Graphics::GetTextSettings() const {
  return state_->text;
}

int Graphics::TextWidth(std::string_view text) const {
  return Width(state_->text, text);
}

int Graphics::TextHeight(std::string_view /*text*/) const {
  return Height(state_->text);
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  State& s = *state_;
  if (!s.Ready()) return;
  const TextSettings& t = s.text;
  const int ax = s.view.x1 + x, ay = s.view.y1 + y;
  const int w = Width(t, text), h = Height(t);
  int left = ax, top = ay;
  if (t.horiz == HJustify::Center) left -= w / 2;
  if (t.horiz == HJustify::Right) left -= w;
  if (t.vert == VJustify::Center) top -= h / 2;
  if (t.vert == VJustify::Bottom) top -= h;
  const Placement place{t.direction == TextDirection::Vertical, ax, ay};
  const uint8_t c = s.Stored(s.color);

  if (const fontgen::StrokeFont* font = StrokeFontOf(t.font)) {
    const Scale scale = StrokeScale(t);
    int pen_units = 0;
    for (char ch : text) {
      const fontgen::StrokeGlyph& g = GlyphOf(*font, static_cast<uint8_t>(ch));
      bool down = false;
      int last_x = 0, last_y = 0;
      for (int i = 0; i < g.count; ++i) {
        const int u = font->points[2 * (g.first + i)], v = font->points[2 * (g.first + i) + 1];
        if (u == fontgen::kPenUp) {
          down = false;
          continue;
        }
        int px = left + static_cast<int>(std::lround((pen_units + u - g.left) * scale.x));
        int py = top + static_cast<int>(std::lround((v - BoxTop(*font)) * scale.y));
        place.Map(px, py);
        if (down) s.PlotLine(last_x, last_y, px, py, 0xFFFF, false, c);
        last_x = px;
        last_y = py;
        down = true;
      }
      pen_units += g.right - g.left;
    }
    return;
  }

  const int n = BitmapSize(t);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = fonts::kFont8x8[static_cast<uint8_t>(text[i])];
    const int cell_x = left + 8 * n * static_cast<int>(i);
    for (int r = 0; r < 8; ++r) {
      if (!rows[r]) continue;
      for (int col = 0; col < 8; ++col) {
        if (!((rows[r] >> (7 - col)) & 1)) continue;
        for (int by = 0; by < n; ++by)
          for (int bx = 0; bx < n; ++bx) {
            int px = cell_x + col * n + bx, py = top + r * n + by;
            place.Map(px, py);
            s.Plot(px, py, c);
          }
      }
    }
  }
}

void Graphics::OutText(std::string_view text) {
  State& s = *state_;
  if (!s.Ready()) return;
  OutTextXY(s.pen_x, s.pen_y, text);
  if (s.text.horiz == HJustify::Left && s.text.direction == TextDirection::Horizontal)
    s.pen_x += Width(s.text, text);
}

}  // namespace gfx
