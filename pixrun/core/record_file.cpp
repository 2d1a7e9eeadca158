// The record file of the K statement: a plain file opened for appending, one line per K.
#include <cstdio>

#include "pixrun/core/console.h"

namespace pixrun {

bool Console::AppendRecord(const std::string& file_name, std::optional<std::string_view> line) {
  std::FILE* file = std::fopen(file_name.c_str(), "ab");
  if (file == nullptr) return false;
  if (line) {
    std::fwrite(line->data(), 1, line->size(), file);
    std::fwrite("\r\n", 1, 2, file);
  }
  std::fclose(file);
  return true;
}

}  // namespace pixrun
