// Reading a captured print job: the bytes a program sent to an Epson-compatible dot-matrix
// printer or a LaserJet-compatible laser printer, turned back into the dots of each page.
// The kind is found page by page from the first printer command, so a capture that holds
// jobs of both kinds one after the other reads too.
#pragma once

#include <cstdint>
#include <functional>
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

// The largest page of any printer of a kind, in dots: a page beyond it is refused before
// its dots are held. Epson: the widest carriage (13.6 inches at 240 dots per inch, the
// finest graphics across) and the longest form (22 inches at 72 dots per inch). LaserJet:
// legal paper (8.5 x 14 inches) at 600 dots per inch.
struct PageLimit {
  int width;
  int height;
  const char* size;  // in words, for the refusal
};
PageLimit LargestPage(JobKind kind);

// Reads the job page by page: each page with graphics is handed to `take` as soon as it
// ends (and let go after), so a long capture never holds more than one page. `take`
// returns false to stop. The result has no pages; its error (not empty: the bytes are not
// a job of either kind, or a page is larger than any printer's) comes after the pages
// already handed over.
JobReading ReadPrintJob(std::span<const uint8_t> bytes, const std::function<bool(Page&)>& take);
// All pages at once; none when there is an error.
JobReading ReadPrintJob(std::span<const uint8_t> bytes);

const char* JobKindName(JobKind kind);

}  // namespace lptview
