// Stand-in shapes for the ROM glyphs (the real tables are generated from console fonts by
// the main build): every code its own pattern, which is all the fuzzer needs.
#include <array>
#include <cstddef>

#include "pixrun/machine/glyphs.h"

namespace pixrun {
namespace {

struct Shapes {
  std::array<std::array<uint8_t, 16>, 256> rows{};
  Shapes() {
    for (int code = 0; code < 256; ++code) {
      for (int r = 0; r < 16; ++r) rows[size_t(code)][size_t(r)] = uint8_t(code * 37 + r * 11);
    }
  }
};

const Shapes& AllShapes() {
  static const Shapes shapes;
  return shapes;
}

}  // namespace

const uint8_t* Glyph8x8(uint8_t code) {
  return AllShapes().rows[code].data();
}
const uint8_t* Glyph8x14(uint8_t code) {
  return AllShapes().rows[code].data();
}
const uint8_t* Glyph8x16(uint8_t code) {
  return AllShapes().rows[code].data();
}
const uint8_t* GlyphForHeight(uint8_t code, int /*height*/) {
  return AllShapes().rows[code].data();
}

}  // namespace pixrun
