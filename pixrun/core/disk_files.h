// Files on the real disk: the record file of K (a plain file opened for appending, one
// line per K; a name without a directory is in the current one) and the sizes fiz reads.
#pragma once

#include "pixrun/core/devices/files.h"

namespace pixrun {

class DiskFiles : public Files {
 public:
  bool AppendRecord(const std::string& file_name, std::optional<std::string_view> line) override;
  long FileSize(const std::string& name) override;
};

}  // namespace pixrun
