// The files a lesson writes and measures. The defaults are a machine with no disk: nothing
// opens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pixrun {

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
};

}  // namespace pixrun
