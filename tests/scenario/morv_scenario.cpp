/*
 * Prepares a scratch directory, runs a real program in it to the end, and turns what the run left
 * there into values a test can compare. Run and RunMorvdb build the argument list, and both pass
 * the runner's result through Collect. The reading helpers work on files under root_, so they are
 * called after a run and see what the latest one left.
 */
#include "tests/scenario/morv_scenario.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace morv::scenario {
namespace {

MorvRun Collect(const host::testing::RunResult& result) {
  MorvRun run;
  run.exit_code = result.exit_code;
  run.out = result.out;
  // For a run that timed out, died on a signal or never started, the runner's description replaces
  // stderr, so a test's "<< run.err" tells what happened.
  run.err = result.timed_out || result.signal != 0 || result.start_failed
                ? host::testing::Describe(result)
                : result.err;
  run.lines = SplitLines(run.out);
  return run;
}

}  // namespace

// A missing file and an empty one both give "", so callers that must tell them apart use
// PortFileExists or ShotTaken.
std::string ReadFile(const std::string& path) {
  return host::testing::ReadTextFile(path).value_or("");
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// program is started.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string PlainIris(const std::string& dir) {
  std::string text = ReadFile(std::string(TEST_SOURCE_DIR) + "/data/iris.csv");
  // Without a newline, npos + 1 wraps to 0 and nothing is erased.
  text.erase(0, text.find('\n') + 1);
  std::replace(text.begin(), text.end(), ',', ' ');
  const std::string path = dir + "iris.txt";
  WriteFile(path, text);
  return path;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// root_ is declared after dir_ and before work_, and each initialiser relies on that order.
MorvScenario::MorvScenario() : root_(dir_.path() + "/"), work_(root_ + "work/") {
  StartAfresh();
}

void MorvScenario::StartAfresh() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
  std::filesystem::create_directories(work_, error);
  std::filesystem::create_directories(LptDir(), error);
}

MorvRun MorvScenario::Run(const std::vector<std::string>& args,
                          const std::vector<std::string>& script) {
  const std::string script_path = root_ + "script.txt";
  std::string script_text;
  for (const std::string& line : script) script_text += line + "\n";
  WriteFile(script_path, script_text);
  const std::string dump_path = root_ + "settings.txt";
  // A second Run in the same test must not read the dump of the first.
  std::remove(dump_path.c_str());

  std::vector<std::string> argv = {"--script=" + script_path, "--dump-settings=" + dump_path};
  argv.insert(argv.end(), args.begin(), args.end());
  host::testing::RunOptions options;
  options.working_dir = work_;
  options.timeout_ms = kRunTimeoutMs;
  MorvRun run = Collect(host::testing::RunProgram(kMorvBinary, argv, std::nullopt, options));
  for (const std::string& line : SplitLines(ReadFile(dump_path))) {
    // Splits at the first '=' only: "a=b=c" gives key "a" and value "b=c".
    const size_t equals = line.find('=');
    if (equals != std::string::npos) run.settings[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return run;
}

MorvRun MorvScenario::RunMorvdb(const std::vector<std::string>& args, int interrupt_after_ms) {
  std::vector<std::string> argv = {"--work", work_};
  argv.insert(argv.end(), args.begin(), args.end());
  host::testing::RunOptions options;
  options.working_dir = root_;  // the work directory is given, and may be missing
  options.timeout_ms = kRunTimeoutMs;
  options.add_headless = false;
  options.interrupt_after_ms = interrupt_after_ms;
  return Collect(host::testing::RunProgram(kMorvdbBinary, argv, std::nullopt, options));
}

host::PngImage MorvScenario::ReadShot(const std::string& name) const {
  std::string error;
  std::optional<host::PngImage> image = host::testing::ReadShot(Shot(name), &error);
  // ASSERT_TRUE needs a void function, so the failure is recorded and the test continues with an
  // empty picture.
  EXPECT_TRUE(image) << name << " was not taken: " << error;
  return image.value_or(host::PngImage{});
}

bool MorvScenario::ShotTaken(const std::string& name) const {
  return std::ifstream(Shot(name)).good();
}

std::vector<host::ToneChange> MorvScenario::Tones() const {
  auto changes = host::ParseSpeakerLog(ReadFile(SpeakerLog()));
  EXPECT_TRUE(changes) << "the speaker log cannot be read";
  return changes.value_or(std::vector<host::ToneChange>{});
}

std::vector<uint32_t> MorvScenario::Notes() const {
  std::vector<uint32_t> notes;
  for (const host::ToneChange& change : Tones()) {
    // Frequency 0 is silence: changes of 50, 0, 100, 0 Hz give the notes 50, 100.
    if (change.frequency_hz != 0) notes.push_back(change.frequency_hz);
  }
  return notes;
}

std::string MorvScenario::Printed(int port) const {
  return ReadFile(LptDir() + "/LPT" + std::to_string(port) + ".PRN");
}

bool MorvScenario::PortFileExists(int port) const {
  struct stat info;
  return ::stat((LptDir() + "/LPT" + std::to_string(port) + ".PRN").c_str(), &info) == 0;
}

}  // namespace morv::scenario
