// The bytes of a screen dump: the whole print job rendered from a screen picture, for an
// Epson-compatible dot-matrix printer or a LaserJet-compatible laser printer. Plain
// functions: a picture in, the bytes to send out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morv {

inline constexpr uint8_t kPrinterTypeEpson = 1;
inline constexpr uint8_t kPrinterTypeLaserJet = 2;

// The job buffer the program sets aside for one job; the largest job (720 x 348 on
// Epson) needs about 32,000 bytes.
inline constexpr size_t kJobBufferBytes = 34816;

// A screen as palette indices, row by row: width * rows bytes.
struct ScreenPicture {
  int width = 0;  // 640 or 720
  int rows = 0;   // 350 or 348 (largest y + 1)
  std::span<const uint8_t> pixels;
  int Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Which pixels print black. Colour display: values 4 to 15 (black, blue, green and cyan
// stay white, so the blue area fill does not print). Monochrome display: every lit pixel
// (the graphics library stores lit Hercules pixels as 15, and "/M" draws in 15).
bool PrintsBlack(int pixel, bool colour_display);

// Epson: eight tabs, "NOTES", CR; ESC "3" 23; per band of 8 rows ESC "L" with the column
// count (low, high byte), one byte per column (top row in bit 80h), LF; form feed.
std::vector<uint8_t> RenderEpsonJob(const ScreenPicture& screen, bool colour_display);
// LaserJet: cursor, resolution and raster start; per row ESC "*b" + the two digits of the
// bytes per row + "W" and the row (leftmost pixel in bit 80h); raster end and page eject.
std::vector<uint8_t> RenderLaserJetJob(const ScreenPicture& screen, bool colour_display);
// The job for printer type 1 (Epson) or 2 (LaserJet); nothing for any other type.
std::vector<uint8_t> RenderJob(const ScreenPicture& screen, int printer_type, bool colour_display);

// "EPSON", "LASERJET" (anything else: "PRINTER"); "LPT1" to "LPT3".
std::string PrinterTypeName(int printer_type);
std::string PrinterPortName(int port);

}  // namespace morv
