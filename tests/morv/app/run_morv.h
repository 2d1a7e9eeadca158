// Runs the real morv program headless in a directory of its own and collects what it
// printed, its exit code and the settings it started with.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace morv::app_test {

struct MorvRun {
  int exit_code = -1;
  std::string out;
  std::string err;                              // what it wrote on stderr
  std::vector<std::string> lines;               // stdout split at newlines
  std::map<std::string, std::string> settings;  // from the settings dump, when written
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh directory under TEST_TMP_DIR: `work` is the program's current directory.
class MorvScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::string(TEST_TMP_DIR) + "/runXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
    work_ = root_ + "work/";
    ASSERT_EQ(::mkdir(work_.c_str(), 0700), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  // Runs morv with the DOS-style arguments (and any host options among them); a script
  // of the given lines (none: the run ends as soon as the program waits for input).
  MorvRun Run(const std::vector<std::string>& args, const std::vector<std::string>& script = {}) {
    const std::string script_path = root_ + "script.txt";
    std::string script_text;
    for (const std::string& line : script) script_text += line + "\n";
    WriteFile(script_path, script_text);
    const std::string out_path = root_ + "stdout.txt";
    const std::string err_path = root_ + "stderr.txt";
    const std::string dump_path = root_ + "settings.txt";
    ::unlink(dump_path.c_str());

    std::vector<std::string> argv_text = {
        MORV_BINARY, "--video=headless", "--script=" + script_path, "--dump-settings=" + dump_path};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
          ::chdir(work_.c_str()) != 0) {
        ::_exit(127);
      }
      std::vector<char*> argv;
      for (std::string& arg : argv_text) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    MorvRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      run.exit_code = WEXITSTATUS(status);
    }
    run.out = ReadFile(out_path);
    run.err = ReadFile(err_path);
    run.lines = SplitLines(run.out);
    for (const std::string& line : SplitLines(ReadFile(dump_path))) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos)
        run.settings[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return run;
  }

  std::string root_;
  std::string work_;
};

}  // namespace morv::app_test
