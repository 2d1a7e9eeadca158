/*
 * Carries out a scenario test's steps by files in the test's own directory: lessons are written or
 * copied there and packed, a child process runs there, and its output files are read back from
 * there. The order therefore matters: pack, run, then read, since a second run with the same file
 * names may leave nothing of the first to read. Both programs are started with the same time
 * limit, and a timeout is reported here, while judging pixrun's exit code is left to the test. The
 * dump readers build on one another, from raw lines to trimmed rows to selected rows.
 */
#include "tests/scenario/pixrun_scenario.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/testing/test_files.h"

namespace scenario {
namespace {

// Takes CR as well as blanks, since DumpLines splits at LF alone: "  Summary  \r" becomes "
// Summary", its indent kept.
std::string TrimmedRight(std::string row) {
  while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
  return row;
}

// A variable that is set but empty counts as unset.
const char* PixrunBinary() {
  const char* chosen = std::getenv("PIXRUN_SCENARIO_BINARY");
  return chosen != nullptr && *chosen != 0 ? chosen : kPixrun;
}

}  // namespace

// Runs while dir_ still exists, as gtest destroys the fixture only afterwards. A derived fixture
// that overrides this must call it, or its directories are not kept.
void PixrunScenario::TearDown() {
  const char* keep = std::getenv("PIXRUN_SCENARIO_KEEP");
  if (keep == nullptr || *keep == 0) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Names of parameterized tests hold slashes, which would nest directories:
  // Interpreter/EndLessons.EndWhenTheScriptEnds/EndlessLoop becomes one name with underscores.
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  std::filesystem::path to = std::filesystem::path(keep) / name;
  // Clears what an earlier run kept: the copy below fails on a file that already exists, and stale
  // files would mix with new ones.
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(to);
  std::filesystem::copy(Dir(), to, std::filesystem::copy_options::recursive);
}

void PixrunScenario::WritePlain(const std::string& file_name,
                                const std::vector<std::string>& lines) {
  // Binary mode keeps the CR LF written below exactly as it is.
  std::ofstream file(File(file_name), std::ios::binary);
  for (const std::string& line : lines) file << line << "\r\n";
  ASSERT_TRUE(file.good()) << "cannot write " << File(file_name);
}

void PixrunScenario::WriteLesson(const std::string& name, const std::vector<std::string>& lines) {
  WritePlain(name + ".PIL", lines);
  RunResult packed = Pixpack({name + ".PIL"});
  // ASSERT leaves only this function, so the calling test still goes on after a failed packing.
  ASSERT_EQ(packed.exit_code, 0) << host::testing::Describe(packed);
}

std::string PixrunScenario::LessonSource(const std::string& file_name) {
  return std::string(TEST_SOURCE_DIR) + "/tests/pixrun/lessons/" + file_name;
}

void PixrunScenario::CopyLesson(const std::string& file_name) {
  std::filesystem::copy_file(LessonSource(file_name), File(file_name),
                             std::filesystem::copy_options::overwrite_existing);
  RunResult packed = Pixpack({File(file_name)});
  ASSERT_EQ(packed.exit_code, 0) << host::testing::Describe(packed);
}

RunResult PixrunScenario::Pixpack(const std::vector<std::string>& args) {
  host::testing::RunOptions options;
  options.working_dir = Dir();
  options.timeout_ms = kRunTimeoutMs;
  options.add_headless = false;
  // No script is passed, and the exit code is left to the caller to check.
  RunResult result = host::testing::RunProgram(kPixpack, args, std::nullopt, options);
  EXPECT_FALSE(result.timed_out) << host::testing::Describe(result);
  return result;
}

RunResult PixrunScenario::Pixrun(const std::vector<std::string>& args,
                                 const std::optional<std::string>& script, bool add_headless) {
  host::testing::RunOptions options;
  options.working_dir = Dir();
  options.timeout_ms = kRunTimeoutMs;
  options.add_headless = add_headless;
  RunResult result = host::testing::RunProgram(PixrunBinary(), args, script, options);
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
  EXPECT_FALSE(result.timed_out) << host::testing::Describe(result);
  return result;
}

RunResult PixrunScenario::PixrunSignalled(const std::vector<std::string>& args, int signal_number,
                                          int after_ms) {
  host::testing::RunOptions options;
  options.working_dir = Dir();
  options.timeout_ms = kRunTimeoutMs;
  options.add_headless = false;
  options.interrupt_after_ms = after_ms;
  options.interrupt_signal = signal_number;
  RunResult result = host::testing::RunProgram(PixrunBinary(), args, std::nullopt, options);
  EXPECT_FALSE(result.timed_out) << host::testing::Describe(result);
  return result;
}

RunResult PixrunScenario::RunLesson(const std::string& lesson,
                                    const std::optional<std::string>& script,
                                    const std::vector<std::string>& extra) {
  // The lesson's name goes last, after all options. The default script is an empty one, which
  // differs from nullopt, no script at all.
  std::vector<std::string> args = {"--text-dump=dump.txt"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(lesson);
  return Pixrun(args, script);
}

std::vector<std::string> PixrunScenario::DumpLines() {
  std::optional<std::string> text = host::testing::ReadTextFile(File("dump.txt"));
  // A missing dump fails the test but yields no lines, so callers get an empty vector.
  EXPECT_TRUE(text) << "no text dump";
  std::vector<std::string> lines;
  std::istringstream in(text.value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> PixrunScenario::DumpRows() {
  std::vector<std::string> rows;
  for (std::string& line : DumpLines()) rows.push_back(TrimmedRight(std::move(line)));
  return rows;
}

// Blank rows above the last text stay, so row indices still match the screen: "", "a", "", "b", ""
// gives the first four.
std::vector<std::string> PixrunScenario::RowsUpToLastText() {
  std::vector<std::string> rows = DumpRows();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::vector<std::string> PixrunScenario::NonBlankRows() {
  std::vector<std::string> rows;
  for (std::string& row : DumpRows()) {
    if (!row.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

// An empty file also gives "", so pass a distinct `missing` to tell it from an absent one.
std::string PixrunScenario::TextOf(const std::string& file_name, const std::string& missing) {
  return host::testing::ReadTextFile(File(file_name)).value_or(missing);
}

// Text after the last line end is dropped: "a\r\nb" gives only "a", as the search from index 3
// finds no further end. `line_end` must not be empty, or the search would never advance.
std::vector<std::string> PixrunScenario::LinesOf(const std::string& file_name,
                                                 const std::string& line_end) {
  std::vector<std::string> lines;
  std::string text = TextOf(file_name);
  for (size_t start = 0, end; (end = text.find(line_end, start)) != std::string::npos;
       start = end + line_end.size()) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::optional<host::PngImage> PixrunScenario::Shot(const std::string& file_name) {
  std::string error;
  std::optional<host::PngImage> shot = host::testing::ReadShot(File(file_name), &error);
  EXPECT_TRUE(shot) << file_name << ": " << error;
  return shot;
}

// Unlike Shot, reports no failure itself: the caller must check the optional.
std::optional<std::vector<std::pair<uint64_t, uint32_t>>> PixrunScenario::SpeakerLog(
    const std::string& file_name) {
  return host::testing::ReadSpeakerLog(File(file_name));
}

}  // namespace scenario
