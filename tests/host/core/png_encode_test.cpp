#include "host/web/png_encode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "host/png.h"
#include "host/testing/temp_dir.h"

namespace host {
namespace {

using host::testing::TempDir;

// The web build's PNG reads back through libpng with every index and the palette: a
// full screen in a wider buffer (its image data spans several stored blocks) and a
// picture with an index beyond the palette.
TEST(EncodeStoredPng, ReadsBackThroughLibpngWithEveryIndexAndThePalette) {
  TempDir dir("png_encode");
  struct Case {
    int width, height, stride;
    uint8_t beyond_palette;  // 0: none
  };
  for (const Case& c : {Case{640, 350, 648, 0}, Case{3, 2, 3, 20}}) {
    SCOPED_TRACE(c.width);
    std::vector<uint8_t> pixels(size_t(c.stride) * c.height, 0xEE);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        pixels[size_t(y) * c.stride + x] = uint8_t((x / 8 + y) % 16);
    }
    if (c.beyond_palette) pixels[1] = c.beyond_palette;
    const FrameView frame{c.width, c.height, c.stride, pixels.data(), kEgaPalette};
    const std::vector<uint8_t> file = EncodeStoredPng(frame);
    const std::string path = dir.File("stored.png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    std::string error;
    const std::optional<PngImage> image = ReadPng(path, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        ASSERT_EQ(image->At(x, y), pixels[size_t(y) * c.stride + x]) << x << ", " << y;
      }
    }
    for (size_t i = 0; i < kEgaPalette.size(); ++i) EXPECT_EQ(image->palette.at(i), kEgaPalette[i]);
    if (c.beyond_palette) {
      EXPECT_EQ(image->ColourAt(1, 0), (Rgb{0, 0, 0}));
    }
  }
}

TEST(EncodeStoredPng, GivesNothingForAFrameWithoutPixels) {
  EXPECT_TRUE(EncodeStoredPng(FrameView{}).empty());
  const uint8_t pixel = 0;
  EXPECT_TRUE(EncodeStoredPng(FrameView{1, 1, 0, &pixel, kEgaPalette}).empty()) << "stride < width";
}

}  // namespace
}  // namespace host
