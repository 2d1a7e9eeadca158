/*
 * Turns a screen picture into the complete byte stream for one of two printer types, without
 * touching a device. RenderJob picks the renderer by type. Both renderers ask PrintsBlack about
 * each pixel and pack eight pixels into a byte: the Epson one takes a column of eight rows, the
 * LaserJet one eight neighbours in a row. The result depends only on the arguments.
 */
#include "morv/print/print_job.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morv {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kTab = 9;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kEpsonLineSpacing = 23;  // 23/216 inch: 8 dots at 72 dots per inch

void Append(std::vector<uint8_t>& job, std::string_view text) {
  job.insert(job.end(), text.begin(), text.end());
}

void AppendEscape(std::vector<uint8_t>& job, std::string_view text) {
  job.push_back(kEsc);
  Append(job, text);
}

}  // namespace

bool PrintsBlack(int pixel, bool colour_display) {
  if (colour_display) return pixel >= 4 && pixel <= 15;
  return pixel != 0;
}

std::vector<uint8_t> RenderEpsonJob(const ScreenPicture& screen, bool colour_display) {
  const int w = screen.width;
  std::vector<uint8_t> job;
  job.reserve(kJobBufferBytes);
  job.insert(job.end(), 8, kTab);
  Append(job, "NOTES");
  job.push_back(kCarriageReturn);
  AppendEscape(job, "3");
  job.push_back(kEpsonLineSpacing);

  std::vector<uint8_t> band(static_cast<size_t>(w));
  for (int top = 0; top < screen.rows;) {
    std::fill(band.begin(), band.end(), 0);
    int rows_done = 0;
    // The last band may be short: 350 rows give 43 full bands and one of 6 rows, whose two low
    // bits stay 0. rows_done is then 6, which brings top to 350 and ends the outer loop.
    for (int j = 0; j < 8 && top + j < screen.rows; ++j, ++rows_done) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> j);
      for (int x = 0; x < w; ++x) {
        if (PrintsBlack(screen.Pixel(x, top + j), colour_display)) band[x] |= bit;
      }
    }
    top += rows_done;
    AppendEscape(job, "L");
    // The printer takes exactly this many bytes as dots, even those that equal control codes, so
    // the count must match the band: 640 is sent as 128, 2 and 720 as 208, 2.
    job.push_back(static_cast<uint8_t>(w % 256));
    job.push_back(static_cast<uint8_t>(w / 256));
    job.insert(job.end(), band.begin(), band.end());
    job.push_back(kLineFeed);
  }
  job.push_back(kFormFeed);
  return job;
}

std::vector<uint8_t> RenderLaserJetJob(const ScreenPicture& screen, bool colour_display) {
  // Whole bytes only: 640 gives 80 and 720 gives 90, sent as the digits 8, 0 and 9, 0. Two digits
  // are enough for widths below 800.
  const int row_bytes = screen.width / 8;
  const std::array<char, 2> digits = {static_cast<char>('0' + row_bytes / 10 % 10),
                                      static_cast<char>('0' + row_bytes % 10)};
  std::vector<uint8_t> job;
  // A 720 x 348 picture needs 348 * 96 + 35 = 33,443 bytes here, so the buffer does not have to
  // grow.
  job.reserve(kJobBufferBytes);
  AppendEscape(job, "*p90x10Y");  // cursor to (90, 10)
  AppendEscape(job, "*t100R");    // 100 dots per inch
  AppendEscape(job, "*r0F");
  AppendEscape(job, "*r1A");  // raster graphics from the cursor

  std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
  for (int y = 0; y < screen.rows; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int i = 0; i < row_bytes; ++i) {
      for (int k = 0; k < 8; ++k) {
        if (PrintsBlack(screen.Pixel(8 * i + k, y), colour_display)) {
          row[i] |= static_cast<uint8_t>(0x80 >> k);
        }
      }
    }
    AppendEscape(job, "*b");
    Append(job, std::string_view(digits.data(), digits.size()));
    Append(job, "W");
    job.insert(job.end(), row.begin(), row.end());
  }
  AppendEscape(job, "*rB");   // end of raster graphics
  AppendEscape(job, "&l0H");  // eject the page
  return job;
}

std::vector<uint8_t> RenderJob(const ScreenPicture& screen, int printer_type, bool colour_display) {
  switch (printer_type) {
    case kPrinterTypeEpson:
      return RenderEpsonJob(screen, colour_display);
    case kPrinterTypeLaserJet:
      return RenderLaserJetJob(screen, colour_display);
    default:
      return {};
  }
}

std::string PrinterTypeName(int printer_type) {
  switch (printer_type) {
    case kPrinterTypeEpson:
      return "EPSON";
    case kPrinterTypeLaserJet:
      return "LASERJET";
    default:
      return "PRINTER";
  }
}

std::string PrinterPortName(int port) {
  return "LPT" + std::to_string(port);
}

}  // namespace morv
