// The layout of a stroked font as tools/fontgen emits it (from Hershey .jhf data) and
// the graphics library reads it. Coordinates are font units, y growing downwards.
#pragma once

#include <cstdint>

namespace fontgen {

// A point pair (kPenUp, kPenUp) lifts the pen: the next point starts a new stroke.
inline constexpr int8_t kPenUp = -128;

struct StrokeGlyph {
  int8_t left = 0;     // left edge of the character cell
  int8_t right = 0;    // right edge; the advance is right - left
  uint16_t first = 0;  // index of the first point (in points, each point two bytes)
  uint16_t count = 0;  // number of points, pen-up markers included
};

struct StrokeFont {
  int first_code = 32;  // code of glyphs[0]
  int glyph_count = 0;
  const StrokeGlyph* glyphs = nullptr;
  const int8_t* points = nullptr;  // x, y pairs
  int cap_top = 0;                 // y of the top of the capitals
  int baseline = 0;                // y the capitals stand on
  int descender = 0;               // lowest y of any glyph
};

}  // namespace fontgen
