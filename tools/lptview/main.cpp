// lptview JOB.PRN OUT.png: shows a print job captured in a port file (LPT1.PRN ...) as the
// printer would put it on paper, one black-and-white PNG per page: OUT.png, then
// OUT-2.png, OUT-3.png ... when the capture holds several jobs.
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "host/install_dirs.h"
#include "host/platform.h"
#include "tools/lptview/job_reader.h"

namespace {

constexpr std::array<host::Rgb, 2> kPaperAndInk = {{{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}}};
constexpr std::streamoff kMaxCaptureBytes = std::streamoff{256} << 20;

const char* const kUsage =
    "usage: lptview JOB.PRN OUT.png\n"
    "       lptview --version | --help\n"
    "  Turns a print job captured in a printer port file (Epson graphics bands or LaserJet\n"
    "  raster rows) into a black-and-white PNG of each page: OUT.png, OUT-2.png ...\n";

// OUT.png for the first page; OUT-2.png, OUT-3.png ... for the ones after it.
std::string PageFileName(const std::string& out, size_t index) {
  if (index == 0) return out;
  const std::string suffix = "-" + std::to_string(index + 1);
  const size_t slash = out.find_last_of('/');
  const size_t dot = out.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return out + suffix;
  return out.substr(0, dot) + suffix + out.substr(dot);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << host::VersionLine("lptview") << '\n';
    return 0;
  }
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& job_path = args[0];
  const std::string& out_path = args[1];

  // A capture is an ordinary file: a directory would read as a huge size, and a pipe or a
  // device would hold the tool until someone writes to it, or for ever.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(job_path, error);
  if (std::filesystem::is_directory(status)) {
    std::cerr << "lptview: " << job_path << ": a directory, not a print job\n";
    return 1;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::cerr << "lptview: " << job_path << ": not an ordinary file\n";
    return 1;
  }
  // The first page's picture would take the place of the capture it comes from.
  if (std::filesystem::equivalent(job_path, out_path, error)) {
    std::cerr << "lptview: " << out_path << " is the print job itself: name another file\n";
    return 1;
  }
  std::ifstream in(job_path, std::ios::binary | std::ios::ate);
  if (!in) {
    std::cerr << "lptview: cannot read " << job_path << '\n';
    return 1;
  }
  if (in.tellg() > kMaxCaptureBytes) {
    std::cerr << "lptview: " << job_path << ": larger than any print job (over 256 MB)\n";
    return 1;
  }
  in.seekg(0);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});

  // Each page is written as soon as it is read: a capture of many large pages never holds
  // more than one of them.
  size_t written = 0;
  bool write_failed = false;
  const lptview::JobReading reading = lptview::ReadPrintJob(bytes, [&](lptview::Page& page) {
    const size_t i = written;
    host::FrameView frame;
    frame.width = page.width;
    frame.height = page.height;
    frame.stride = page.width;
    frame.pixels = page.dots.data();
    frame.palette = kPaperAndInk;
    const std::string name = PageFileName(out_path, i);
    if (!host::WritePng(name, frame)) {
      std::cerr << "lptview: cannot write " << name << '\n';
      write_failed = true;
      return false;
    }
    std::cout << name << ": page " << i + 1 << ", " << lptview::JobKindName(page.kind) << ", "
              << page.width << " x " << page.height << " dots";
    if (!page.ended) std::cout << " (the capture stops before the end of the page)";
    std::cout << '\n';
    ++written;
    return true;
  });
  if (write_failed) return 1;
  if (!reading.error.empty()) {
    std::cerr << "lptview: " << job_path << ": ";
    if (written > 0) std::cerr << "after page " << written << ": ";
    std::cerr << reading.error << '\n';
    return 1;
  }
  return 0;
}
