// Files on the real disk and the DOS devices, by the lesson's names (lesson_names.h): the
// record file of K (a plain file opened for appending, one line per K), the sizes fiz
// reads, and the data file of F. The devices: prn: and lpt1: to lpt3: go to the printer,
// con: writes on the screen and reads a typed line, nul: and the serial devices (nothing
// attached) take everything and give nothing.
#pragma once

#include <string>
#include <utility>

#include "pixrun/core/devices/files.h"
#include "pixrun/core/devices/keys.h"
#include "pixrun/core/devices/printer.h"
#include "pixrun/core/devices/text_output.h"
#include "pixrun/core/lesson_folder.h"

namespace pixrun {

class DiskFiles : public Files {
 public:
  // `base_dir`: the lesson's folder, where its names are looked up (empty: the current
  // directory); files are opened only inside it (lesson_folder.h).
  DiskFiles(TextOutput& text, Keys& keys, Printer& printer, std::string base_dir = "")
      : text_(text), keys_(keys), printer_(printer), folder_(std::move(base_dir)) {}

  void set_base_dir(std::string base_dir) { folder_.set_directory(std::move(base_dir)); }

  std::optional<std::vector<uint8_t>> ReadLessonFile(const std::string& name,
                                                     size_t max_bytes) override;
  bool AppendRecord(const std::string& file_name, std::optional<std::string_view> line) override;
  long FileSize(const std::string& name) override;
  std::unique_ptr<DataFile> OpenDataFile(const std::string& name) override;

 private:
  TextOutput& text_;
  Keys& keys_;
  Printer& printer_;
  LessonFolder folder_;
};

}  // namespace pixrun
