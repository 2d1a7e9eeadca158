/*
 * Writes small and full-screen frames with WritePng and reads them back with ReadPng, which must
 * return the same palette indices and not merely the same colours. The failure cases check that a
 * refused write leaves nothing on disk and that an unreadable file is reported through the error
 * string. Each test works in a temporary directory of its own.
 */
#include "host/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/testing/temp_dir.h"

namespace host {
namespace {

using host::testing::TempDir;

TEST(Png, FullScreenRoundTripKeepsEveryIndexAndThePalette) {
  TempDir dir("png");
  // 640 x 350 in a wider buffer (stride 648), every colour in stripes and a diagonal.
  const int w = 640, h = 350, stride = 648;
  // The 8 columns beyond the width keep 0xEE, an index the picture never uses, so a writer that
  // took the stride for the width would be caught.
  std::vector<uint8_t> pixels(size_t(stride) * h, 0xEE);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[size_t(y) * stride + x] = uint8_t((x / 8 + y) % 16);
  }
  const FrameView frame{w, h, stride, pixels.data(), kEgaPalette};
  const std::string path = dir.File("full.png");
  ASSERT_TRUE(WritePng(path, frame));

  std::string error;
  auto image = ReadPng(path, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, w);
  EXPECT_EQ(image->height, h);
  ASSERT_EQ(image->palette.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(image->palette[i], kEgaPalette[i]);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(image->At(x, y), pixels[size_t(y) * stride + x]) << x << "," << y;
    }
  }
  // At x 8, y 0 the pattern gives (8 / 8 + 0) % 16 = 1.
  EXPECT_EQ(image->ColourAt(8, 0), kEgaPalette[1]);
}

TEST(Png, DuplicateColoursKeepTheirOwnIndices) {
  // A monochrome mapping: every non-zero index shows white, but the indices differ.
  TempDir dir("png");
  std::vector<Rgb> palette(16, Rgb{255, 255, 255});
  palette[0] = Rgb{0, 0, 0};
  const std::vector<uint8_t> pixels = {0, 1, 7, 15, 15, 7, 1, 0};
  ASSERT_TRUE(WritePng(dir.File("mono.png"), FrameView{4, 2, 4, pixels.data(), palette}));
  auto image = ReadPng(dir.File("mono.png"));
  ASSERT_TRUE(image);
  // Indices 1, 7 and 15 are all white, so this fails if either side finds an index by its colour.
  // The vectors compare whole because the stride equals the width.
  EXPECT_EQ(image->indices, pixels);
}

TEST(Png, IndicesBeyondThePaletteBecomeBlackEntries) {
  TempDir dir("png");
  const std::vector<Rgb> palette = {{10, 20, 30}, {40, 50, 60}};
  const std::vector<uint8_t> pixels = {0, 1, 200, 1};
  ASSERT_TRUE(WritePng(dir.File("wide.png"), FrameView{2, 2, 2, pixels.data(), palette}));
  auto image = ReadPng(dir.File("wide.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->indices, pixels);
  // The palette grows to the highest index used: 200 + 1 entries, with black from entry 2 on.
  ASSERT_EQ(image->palette.size(), 201u);
  EXPECT_EQ(image->palette[1], (Rgb{40, 50, 60}));
  EXPECT_EQ(image->palette[200], (Rgb{0, 0, 0}));
}

TEST(Png, FailureLeavesNoFileBehind) {
  TempDir dir("png");
  const std::vector<uint8_t> pixels(4, 1);
  EXPECT_FALSE(
      WritePng(dir.File("no/such/dir/x.png"), FrameView{2, 2, 2, pixels.data(), kEgaPalette}));
  EXPECT_FALSE(WritePng(dir.File("empty.png"), FrameView{}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("empty.png")));
  // Looks at the whole directory, so a leftover under another name or a newly made "no" directory
  // fails too.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Png, ReadingSomethingElseIsAnError) {
  TempDir dir("png");
  std::ofstream(dir.File("text.png")) << "not a picture";
  std::string error;
  EXPECT_FALSE(ReadPng(dir.File("text.png"), &error));
  EXPECT_NE(error.find("text.png"), std::string::npos);
  EXPECT_FALSE(ReadPng(dir.File("missing.png"), &error));
}

}  // namespace
}  // namespace host
