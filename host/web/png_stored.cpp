// PNG files for the web build, where libpng is not there: palette PNGs whose image data
// is stored rather than compressed (host/web/png_encode.h). The files are larger than
// libpng's but hold the same indices and palette, which is what a shot is for. Reading
// PNG files is not needed in the browser.
#include <cstdio>
#include <vector>

#include "host/png.h"
#include "host/web/png_encode.h"

namespace host {

bool WritePng(const std::string& path, const FrameView& frame) {
  const std::vector<uint8_t> file = EncodeStoredPng(frame);
  if (file.empty()) return false;
  // Written beside the target and renamed into place, so a failure leaves no partial file.
  const std::string temp_path = path + ".tmp";
  std::FILE* out = std::fopen(temp_path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written || std::rename(temp_path.c_str(), path.c_str()) != 0) {
    std::remove(temp_path.c_str());
    return false;
  }
  return true;
}

std::optional<PngImage> ReadPng(const std::string& path, std::string* error) {
  if (error) *error = path + ": reading PNG files is not part of the web build";
  return std::nullopt;
}

}  // namespace host
