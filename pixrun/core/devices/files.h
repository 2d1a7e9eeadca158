// The files a lesson reads, writes and measures. Names are the lesson's own
// (lesson_names.h). The defaults are a machine with no disk: nothing opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pixrun/core/devices/lesson_names.h"

namespace pixrun {

// The open data file of the F statement: a file, or a device (printer, console, ...).
class DataFile {
 public:
  virtual ~DataFile() = default;
  // Moves to byte `position` from the start (a device ignores it); false when it cannot.
  virtual bool Seek(uint32_t /*position*/) { return true; }
  // Reads up to bytes.size() bytes at the position; the number read.
  virtual size_t Read(std::span<uint8_t> /*bytes*/) { return 0; }
  // Writes the bytes at the position; the number written.
  virtual size_t Write(std::span<const uint8_t> bytes) { return bytes.size(); }
};

class Files {
 public:
  virtual ~Files() = default;
  // K: appends `line` and CR LF to the record file `file_name`; without a line the file is
  // only opened (and so created). False when it cannot be opened.
  virtual bool AppendRecord(const std::string& /*file_name*/,
                            std::optional<std::string_view> /*line*/) {
    return false;
  }
  // fiz: size in bytes of the file `name`, -1 when it cannot be opened.
  virtual long FileSize(const std::string& /*name*/) { return -1; }
  // L: at most `max_bytes` of the file `name` (a file, never a device); nullopt when it
  // cannot be opened.
  virtual std::optional<std::vector<uint8_t>> ReadLessonFile(const std::string& /*name*/,
                                                             size_t /*max_bytes*/) {
    return std::nullopt;
  }
  // FX: opens `name` for reading and writing, a missing file created; nullptr when it
  // cannot be opened or created.
  virtual std::unique_ptr<DataFile> OpenDataFile(const std::string& /*name*/) { return nullptr; }
};

}  // namespace pixrun
