// The bytes of the screen dump for both printer types, from small pictures whose every
// byte is known and from full screens of both widths.
#include "morv/print/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace morv {
namespace {

// A picture of the given size in colour 0 with some pixels set.
struct Picture {
  Picture(int w, int h) : width(w), rows(h), pixels(static_cast<size_t>(w) * h, 0) {}
  Picture& Set(int x, int y, uint8_t colour) {
    pixels[static_cast<size_t>(y) * width + x] = colour;
    return *this;
  }
  ScreenPicture View() const { return ScreenPicture{width, rows, pixels}; }
  int width;
  int rows;
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

TEST(PixelRule, ColourPrintsFourToFifteenMonochromeEveryLitPixel) {
  for (int value = 0; value < 16; ++value) {
    EXPECT_EQ(PrintsBlack(value, true), value >= 4) << value;
    // Lit monochrome pixels are 1 (the rule) or 15 (Hercules storage, "/M" drawing).
    EXPECT_EQ(PrintsBlack(value, false), value != 0) << value;
  }
}

TEST(EpsonJob, SmallScreenGivesEveryByteInBandsOfEightRows) {
  // 16 x 10: a full band of 8 rows and a last band of 2. Colour 3 (cyan) stays white.
  Picture picture(16, 10);
  picture.Set(0, 0, 15).Set(3, 7, 4).Set(3, 6, 3).Set(15, 1, 14).Set(5, 9, 12).Set(5, 8, 1);
  std::vector<uint8_t> expected = {9, 9, 9, 9, 9, 9, 9, 9};
  Append(expected, Bytes("NOTES"));
  Append(expected, {13, 27, '3', 23});
  std::vector<uint8_t> band1(16, 0), band2(16, 0);
  band1[0] = 0x80;   // row 0: the top bit
  band1[3] = 0x01;   // row 7: the bottom bit
  band1[15] = 0x40;  // row 1
  band2[5] = 0x40;   // row 9 is the second row of the last band; row 8 is blue
  for (const auto& band : {band1, band2}) {
    Append(expected, {27, 'L', 16, 0});
    Append(expected, band);
    expected.push_back(10);
  }
  expected.push_back(12);
  EXPECT_EQ(RenderEpsonJob(picture.View(), true), expected);
  EXPECT_EQ(RenderJob(picture.View(), kPrinterTypeEpson, true), expected);
}

TEST(LaserJetJob, SmallScreenGivesEveryByteRowByRow) {
  // 16 x 3: two bytes a row, announced as the digits 0 and 2.
  Picture picture(16, 3);
  picture.Set(0, 0, 4).Set(1, 0, 2).Set(9, 1, 15).Set(15, 2, 7).Set(8, 2, 0);
  std::vector<uint8_t> expected;
  for (const char* start : {"*p90x10Y", "*t100R", "*r0F", "*r1A"}) {
    expected.push_back(27);
    Append(expected, Bytes(start));
  }
  const std::vector<std::vector<uint8_t>> rows = {{0x80, 0x00}, {0x00, 0x40}, {0x00, 0x01}};
  for (const auto& row : rows) {
    Append(expected, {27, '*', 'b', '0', '2', 'W'});
    Append(expected, row);
  }
  Append(expected, {27, '*', 'r', 'B', 27, '&', 'l', '0', 'H'});
  EXPECT_EQ(RenderLaserJetJob(picture.View(), true), expected);
  EXPECT_EQ(RenderJob(picture.View(), kPrinterTypeLaserJet, true), expected);
}

TEST(PrintJob, MonochromePrintsLitPixelsOnly) {
  Picture picture(8, 1);
  picture.Set(0, 0, 1).Set(1, 0, 15).Set(7, 0, 3);
  const std::vector<uint8_t> job = RenderLaserJetJob(picture.View(), false);
  // The row's one byte comes right after ESC "*b01W".
  const std::vector<uint8_t> head = {27, '*', 'b', '0', '1', 'W'};
  const auto at = std::search(job.begin(), job.end(), head.begin(), head.end());
  ASSERT_NE(at, job.end());
  EXPECT_EQ(*(at + 6), 0xC1);
}

TEST(PrintJob, AnUnknownPrinterTypeRendersNothing) {
  const Picture picture(16, 8);
  for (int type : {0, 3, 255}) EXPECT_TRUE(RenderJob(picture.View(), type, true).empty()) << type;
}

// The layouts of whole screens: the Epson bands and the LaserJet rows of both widths.
struct FullScreen {
  int width, rows;
  uint8_t columns_low, columns_high;
  char digit_tens, digit_units;
  int last_band_rows;
};

// "width_640": the case's screen width, for its test name (a name of digits alone would be
// replaced by the parameter's bytes in ctest's list).
std::string FullScreenName(const FullScreen& s) {
  return "width_" + std::to_string(s.width);
}

// Names the case in test output (the default would dump the object's bytes).
void PrintTo(const FullScreen& s, std::ostream* os) {
  *os << FullScreenName(s);
}

class FullScreenJob : public ::testing::TestWithParam<FullScreen> {};

TEST_P(FullScreenJob, EpsonHas44BandsOfEveryColumn) {
  const FullScreen& s = GetParam();
  Picture picture(s.width, s.rows);
  for (int x = 0; x < s.width; ++x) picture.Set(x, s.rows - 1, 15);  // the bottom row
  const std::vector<uint8_t> job = RenderEpsonJob(picture.View(), true);
  const size_t header = 8 + 5 + 1 + 3;
  const size_t band_bytes = 4 + static_cast<size_t>(s.width) + 1;
  ASSERT_EQ(job.size(), header + 44 * band_bytes + 1);
  ASSERT_LE(job.size(), kJobBufferBytes);
  for (size_t band = 0; band < 44; ++band) {
    const size_t at = header + band * band_bytes;
    EXPECT_EQ(job[at], 27);
    EXPECT_EQ(job[at + 1], 'L');
    EXPECT_EQ(job[at + 2], s.columns_low);
    EXPECT_EQ(job[at + 3], s.columns_high);
    EXPECT_EQ(job[at + band_bytes - 1], 10);
  }
  // The bottom row is the last row of the short last band.
  const size_t last_band = header + 43 * band_bytes + 4;
  const uint8_t bottom_bit = static_cast<uint8_t>(0x80 >> (s.last_band_rows - 1));
  EXPECT_EQ(job[last_band], bottom_bit);
  EXPECT_EQ(job[last_band + s.width - 1], bottom_bit);
  EXPECT_EQ(job.back(), 12);
}

TEST_P(FullScreenJob, LaserJetHasOneAnnouncedRowPerPixelRow) {
  const FullScreen& s = GetParam();
  const Picture picture(s.width, s.rows);
  const std::vector<uint8_t> job = RenderLaserJetJob(picture.View(), true);
  const size_t header = 9 + 7 + 5 + 5;
  const size_t row_bytes = static_cast<size_t>(s.width) / 8;
  ASSERT_EQ(job.size(), header + static_cast<size_t>(s.rows) * (6 + row_bytes) + 4 + 5);
  ASSERT_LE(job.size(), kJobBufferBytes);
  for (int row = 0; row < s.rows; ++row) {
    const size_t at = header + static_cast<size_t>(row) * (6 + row_bytes);
    const std::vector<uint8_t> head(job.begin() + at, job.begin() + at + 6);
    EXPECT_EQ(head, (std::vector<uint8_t>{27, '*', 'b', static_cast<uint8_t>(s.digit_tens),
                                          static_cast<uint8_t>(s.digit_units), 'W'}))
        << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, FullScreenJob,
                         ::testing::Values(FullScreen{640, 350, 128, 2, '8', '0', 6},
                                           FullScreen{720, 348, 208, 2, '9', '0', 4}),
                         [](const auto& info) { return FullScreenName(info.param); });

TEST(PrinterNames, TypeAndPort) {
  EXPECT_EQ(PrinterTypeName(1), "EPSON");
  EXPECT_EQ(PrinterTypeName(2), "LASERJET");
  EXPECT_EQ(PrinterPortName(3), "LPT3");
}

}  // namespace
}  // namespace morv
