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

TEST(ShownFrame, TellsAnUnchangedPictureFromAChangedOne) {
  std::vector<uint8_t> pixels = {1, 2, 3, 77, 4, 5, 6, 88};  // stride 4, 3 wide: 77, 88 unseen
  std::vector<Rgb> palette(kEgaPalette.begin(), kEgaPalette.end());
  const FrameView frame{3, 2, 4, pixels.data(), palette};
  ShownFrame shown;
  EXPECT_FALSE(shown.Matches(frame)) << "nothing kept yet";
  shown.Keep(frame);
  EXPECT_TRUE(shown.Matches(frame));

  pixels[3] = 99;  // beyond the width: not part of the picture
  EXPECT_TRUE(shown.Matches(frame));
  const std::vector<uint8_t> packed = {1, 2, 3, 4, 5, 6};  // the same picture, another stride
  EXPECT_TRUE(shown.Matches(FrameView{3, 2, 3, packed.data(), palette}));

  pixels[5] = 0;  // one pixel of the last row
  EXPECT_FALSE(shown.Matches(frame));
  pixels[5] = 5;
  palette[2].g = 0x12;  // the same indices in another colour
  EXPECT_FALSE(shown.Matches(frame));
  palette[2] = kEgaPalette[2];
  EXPECT_FALSE(shown.Matches(FrameView{2, 2, 4, pixels.data(), palette})) << "another size";
  shown.Forget();
  EXPECT_FALSE(shown.Matches(frame));
}

}  // namespace
}  // namespace host
