// Reading a captured print job: the bytes a program sent to an Epson-compatible dot-matrix
// printer or a LaserJet-compatible laser printer, turned back into the dots of each page.
// The kind is found page by page from the first printer command, so a capture that holds
// jobs of both kinds one after the other reads too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lptview {

enum class JobKind { kEpson, kLaserJet };

// One printed page as dots: the graphics only (text the job prints is left out). Epson
// graphics are 8 dots high a line, so a 350-row screen gives 352 rows, the last two blank.
struct Page {
  JobKind kind = JobKind::kEpson;
  int width = 0;              // dots
  int height = 0;             // dots
  std::vector<uint8_t> dots;  // width * height, row by row: 1 = black, 0 = paper
  bool ended = true;          // false: the capture stops before the page's end
  bool Dot(int x, int y) const { return dots[static_cast<size_t>(y) * width + x] != 0; }
};

struct JobReading {
  std::vector<Page> pages;  // pages with graphics, in print order
  std::string error;        // not empty: the bytes are not a job of either kind
};

// The largest page read, in dots either way (a LaserJet page at 300 dots per inch is
// about 2,550 x 4,200).
inline constexpr int kMaxPageDots = 8192;

JobReading ReadPrintJob(std::span<const uint8_t> bytes);

const char* JobKindName(JobKind kind);

}  // namespace lptview
