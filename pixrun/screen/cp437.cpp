/*
 * Thin wrappers over the host's code page table and UTF-8 encoder.
 */
#include "pixrun/screen/cp437.h"

#include "host/cp437.h"

namespace pixrun {

char32_t Cp437ToUnicode(uint8_t code) {
  return code == 0 ? U' ' : host::kCp437Pictures[code];
}

void AppendUtf8(std::string& out, char32_t code_point) {
  host::AppendUtf8(out, code_point);
}

}  // namespace pixrun
