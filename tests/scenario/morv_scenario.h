// The scenario fixture for morv and morvdb: each test gets a fresh directory (root_) with
// the program's current directory in it (work_); Run starts the real program headless
// through the host's program runner, with a script and a time limit, and the helpers
// read what the run left behind: the shots, the speaker log, the printer files and the
// settings dump.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/png.h"
#include "host/speaker_log.h"
#include "host/testing/run_program.h"
#include "host/testing/temp_dir.h"
#include "host/testing/test_files.h"

namespace morv::scenario {

// The programs under test; the build gives their paths (tests/CMakeLists.txt).
inline const std::string kMorvBinary = MORV_BINARY;
inline const std::string kMorvdbBinary = MORVDB_BINARY;
inline const std::string kLptviewBinary = LPTVIEW_BINARY;

// No scripted run waits this long on the program's clock; the runner kills a run that
// takes longer than this on the wall clock.
inline constexpr int kRunTimeoutMs = 60000;

struct MorvRun {
  int exit_code = -1;
  std::string out;
  std::string err;                              // what it wrote on stderr
  std::vector<std::string> lines;               // stdout split at newlines
  std::map<std::string, std::string> settings;  // from the settings dump, when written
};

// The whole file ("" when it cannot be read), and a file written whole.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::vector<std::string> SplitLines(const std::string& text);

// The shipped iris data (data/iris.csv) in morv's plain text, in the test's directory:
// no line of names, a blank between values, so its variables are "Variable 1" to 5.
std::string PlainIris(const std::string& dir);

class MorvScenario : public ::testing::Test {
 protected:
  MorvScenario();

  // Empties the test's directory and makes work_ and the printer directory again, for a
  // table of cases that each want a fresh start.
  void StartAfresh();

  // Runs morv in work_ with the DOS-style arguments (and any host options among them)
  // and a script of the given lines (none: the run ends as soon as the program waits for
  // input).
  MorvRun Run(const std::vector<std::string>& args, const std::vector<std::string>& script = {});
  // Runs morvdb --work work_ with the arguments; interrupt_after_ms > 0 sends it Ctrl-C
  // that long after the start.
  MorvRun RunMorvdb(const std::vector<std::string>& args, int interrupt_after_ms = 0);

  // Shots: the file of a named shot, the script line that takes it, and the picture
  // (an empty picture and a failure when it was not taken).
  std::string Shot(const std::string& name) const { return root_ + name + ".png"; }
  std::string ShotLine(const std::string& name) const { return "shot " + Shot(name); }
  host::PngImage ReadShot(const std::string& name) const;
  bool ShotTaken(const std::string& name) const;

  // The setup file MORV.CFG in work_, and the one with Music on and Sounds off (the notes
  // without the beeps and jingles).
  void WriteSetup(const std::string& bytes) const { WriteFile(work_ + "MORV.CFG", bytes); }
  void MusicOn() const { WriteSetup(std::string("\1\0\1\1\5\1", 6)); }

  // The speaker log: the option that writes it, every tone change, the notes alone.
  std::string SpeakerLog() const { return root_ + "speaker.log"; }
  std::string SpeakerOption() const { return "--speaker-log=" + SpeakerLog(); }
  std::vector<host::ToneChange> Tones() const;
  std::vector<uint32_t> Notes() const;

  // The printer files: the directory option, and what went to LPTn.
  std::string LptDir() const { return root_ + "lpt"; }
  std::string LptOption() const { return "--lpt-dir=" + LptDir(); }
  std::string Printed(int port) const;
  bool PortFileExists(int port) const;

  host::testing::TempDir dir_{"morv"};
  std::string root_;  // ends with '/'
  std::string work_;  // root_ + "work/"
};

}  // namespace morv::scenario
