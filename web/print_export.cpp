// The print button of morv's page: a captured print job (a port file, LPTn.PRN) read back
// into pages of dots, which the page draws and saves as PNG files.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lptview/job_reader.h"

namespace {

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

}  // namespace

// Reads the job bytes of `path` from byte `offset` on. Returns a malloc'ed block the
// caller frees: int32 page count, then per page int32 width, int32 height and width x
// height dots (1 black); or int32 -1 and a zero-ended message when the bytes are no job.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* web_read_print_job(const char* path, int offset) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (offset > 0 && size_t(offset) <= bytes.size())
    bytes.erase(bytes.begin(), bytes.begin() + offset);
  const lptview::JobReading reading = lptview::ReadPrintJob(bytes);
  std::vector<uint8_t> out;
  if (!reading.error.empty()) {
    PutInt(out, -1);
    out.insert(out.end(), reading.error.begin(), reading.error.end());
    out.push_back(0);
  } else {
    PutInt(out, int32_t(reading.pages.size()));
    for (const lptview::Page& page : reading.pages) {
      PutInt(out, page.width);
      PutInt(out, page.height);
      out.insert(out.end(), page.dots.begin(), page.dots.end());
    }
  }
  auto* block = static_cast<uint8_t*>(std::malloc(out.size()));
  if (block) std::memcpy(block, out.data(), out.size());
  return block;
}
