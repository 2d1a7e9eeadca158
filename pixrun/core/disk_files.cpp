#include "pixrun/core/disk_files.h"

#include <cstdio>

#include "pixrun/values/functions.h"

namespace pixrun {

bool DiskFiles::AppendRecord(const std::string& file_name, std::optional<std::string_view> line) {
  std::FILE* file = std::fopen(file_name.c_str(), "ab");
  if (file == nullptr) return false;
  if (line) {
    std::fwrite(line->data(), 1, line->size(), file);
    std::fwrite("\r\n", 1, 2, file);
  }
  std::fclose(file);
  return true;
}

long DiskFiles::FileSize(const std::string& name) {
  return FileSizeOnDisk(name);
}

}  // namespace pixrun
