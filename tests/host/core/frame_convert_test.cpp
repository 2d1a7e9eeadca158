#include "host/frame_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

TEST(ConvertFrameToRgb, MapsIndicesThroughThePaletteRowByRow) {
  const std::vector<uint8_t> pixels = {1, 14, 99, 0, 15, 4, 0, 0};  // stride 4, 3 wide
  const FrameView frame{3, 2, 4, pixels.data(), kEgaPalette};
  std::vector<uint32_t> out(2 * 5, 0x12345678);
  ConvertFrameToRgb(frame, BuildRgbLookup(frame.palette), out.data(), 5);
  EXPECT_EQ(out[0], 0xFF0000AAu);
  EXPECT_EQ(out[1], 0xFFFFFF55u);
  EXPECT_EQ(out[2], 0xFF000000u);  // beyond the palette: black
  EXPECT_EQ(out[3], 0x12345678u);  // outside the picture: untouched
  EXPECT_EQ(out[5], 0xFFFFFFFFu);
  EXPECT_EQ(out[6], 0xFFAA0000u);
}

}  // namespace
}  // namespace host
