// The fixture of pixrun's scenario tests: a fresh directory for each test, lessons
// written (and packed with the real pixpack) there, the real pixrun run there headless
// through the host's program runner with a time limit, and what a run leaves behind read
// back: the text dump, the shot and the speaker log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/png.h"
#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "tests/scenario/program_binaries.h"

namespace scenario {

using host::testing::RunResult;

// No run of a lesson in these tests takes more than a second or two.
inline constexpr int kRunTimeoutMs = 20000;

class PixrunScenario : public ::testing::Test {
 protected:
  const std::string& Dir() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Writes `file_name` here with the lines, each ended by CR LF.
  void WritePlain(const std::string& file_name, const std::vector<std::string>& lines);
  // Writes NAME.PIL with the lines and packs it into NAME.PIX.
  void WriteLesson(const std::string& name, const std::vector<std::string>& lines);
  // Copies FILE.PIL of tests/pixrun/lessons here and packs it.
  void CopyLesson(const std::string& file_name);
  // The path of a lesson of tests/pixrun/lessons.
  static std::string LessonSource(const std::string& file_name);

  // pixpack with `args`, here (it is no host program: no --video is added).
  RunResult Pixpack(const std::vector<std::string>& args);
  // pixrun with `args`, here; `script` is passed as --script (nullopt: none), and
  // --video=headless is added unless `add_headless` is false or the args choose a video.
  RunResult Pixrun(const std::vector<std::string>& args,
                   const std::optional<std::string>& script = std::nullopt,
                   bool add_headless = true);
  // pixrun with `args` (no --video added), here, sent `signal_number` `after_ms` after its
  // start.
  RunResult PixrunSignalled(const std::vector<std::string>& args, int signal_number, int after_ms);
  // Runs LESSON with --text-dump=dump.txt and the `extra` options before its name.
  RunResult RunLesson(const std::string& lesson, const std::optional<std::string>& script = "",
                      const std::vector<std::string>& extra = {});

  // The text dump (dump.txt): its lines as written; its rows with trailing blanks cut;
  // those rows up to the last that is not blank; only the rows that are not blank.
  std::vector<std::string> DumpLines();
  std::vector<std::string> DumpRows();
  std::vector<std::string> RowsUpToLastText();
  std::vector<std::string> NonBlankRows();
  // A file the run wrote, or `missing` when there is none.
  std::string TextOf(const std::string& file_name, const std::string& missing = "");
  // The lines of a file the run wrote, each ended by `line_end` (a record file's CR LF by
  // default); none when there is no file.
  std::vector<std::string> LinesOf(const std::string& file_name,
                                   const std::string& line_end = "\r\n");
  // The shot's palette indices (a failure is reported when it cannot be read).
  std::optional<host::PngImage> Shot(const std::string& file_name = "shot.png");
  // A --speaker-log as (time_ms, frequency_hz) pairs.
  std::optional<std::vector<std::pair<uint64_t, uint32_t>>> SpeakerLog(
      const std::string& file_name = "speaker.log");

  // With PIXRUN_SCENARIO_KEEP=DIR in the environment each test's directory is copied to
  // DIR/Suite.Test, so scripts/compare-pixrun.sh can put the files two builds leave side
  // by side (PIXRUN_SCENARIO_BINARY then names the pixrun to run instead of this build's).
  void TearDown() override;

 private:
  host::testing::TempDir dir_{"pixrun"};
};

}  // namespace scenario
