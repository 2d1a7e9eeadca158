// morvdb on a fresh work directory per test: import, list, variables, run, show and
// delete, their error messages and exit codes, and Ctrl-C during a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "morv/db/database.h"
#include "tests/scenario/morv_scenario.h"

namespace {

using morv::ExperimentTable;
using morv::PopulationRecord;
using morv::PopulationTable;
using morv::VariableTable;
using morv::scenario::MorvRun;

// Fixture that drives the morvdb binary as separate processes against a work directory. Run
// handles one command at a time; Start and Wait split that in two so a test can overlap processes
// or kill one. Tests that need more than stdout and exit codes read the database in-process
// through ctx_, or compare the raw bytes of its files.
class Morvdb : public morv::scenario::MorvScenario {
 protected:
  // work_ belongs to the base class, which is constructed first, so it is ready to be copied here.
  // The in-process readers then look at the same directory that the child processes get through
  // --work.
  Morvdb() { ctx_.work_dir = work_; }

  MorvRun Run(const std::vector<std::string>& args) { return RunMorvdb(args); }

  // Starts morvdb --work DIR args... without waiting, for runs side by side; stdout and
  // stderr go into files of its own outside the work directory. `shell_prefix` goes in
  // front (a shell's settings, such as a file-size limit).
  pid_t Start(const std::vector<std::string>& args, const std::string& shell_prefix = "") {
    // This vector must stay alive until execv, because argv below points into its strings. The
    // child works on its own copy of the memory, so the parent returning early does no harm.
    std::vector<std::string> words = {morv::scenario::kMorvdbBinary, "--work", work_};
    words.insert(words.end(), args.begin(), args.end());
    // With a prefix, the words are joined into one shell command, so a word must not contain a
    // single quote itself. The exec makes the shell replace itself with morvdb: the pid returned
    // is then morvdb's own, and Wait sees its exit status directly.
    if (!shell_prefix.empty()) {
      std::string command = shell_prefix + " exec";
      for (const std::string& w : words) command += " '" + w + "'";
      words = {"/bin/sh", "-c", command};
    }
    // The counter goes up with every start, so processes running side by side write to different
    // files: the first gets log0.out and log0.err, the second log1.out and log1.err.
    const std::string logs = LogPrefix(logs_started_++);
    pid_t pid = fork();
    if (pid == 0) {
      int out = open((logs + "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open((logs + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Descriptors 1 and 2 survive the execv, so whatever the new program prints lands in the two
      // log files.
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      // execv finds the end of the argument list by this null pointer.
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit leaves without running the test program's exit
      // handlers or flushing its copied buffers a second time; Wait then reports 127.
      _exit(127);
    }
    // Wait finds the logs by pid. If the system hands out a pid again later, this assignment
    // replaces the older entry.
    log_of_[pid] = logs;
    return pid;
  }

  // Takes a pid returned by Start and blocks until that process has ended, which also means its
  // logs are complete when they are read. Call it once per pid, since waitpid reaps the process.
  // An exit code of -1 stands for a process that did not exit by itself, such as one killed by a
  // signal.
  MorvRun Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    MorvRun outcome;
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = morv::scenario::ReadFile(log_of_[pid] + "out");
    outcome.err = morv::scenario::ReadFile(log_of_[pid] + "err");
    return outcome;
  }

  // Outside work_, in the test's own directory, so the work directory holds only what
  // morvdb wrote.
  std::string LogPrefix(int n) const { return root_ + "log" + std::to_string(n) + "."; }

  std::string Path(const std::string& name) const { return work_ + name; }
  void WriteText(const std::string& name, const std::string& text) const {
    morv::scenario::WriteFile(Path(name), text);
  }
  // Gives the file as unsigned bytes, so that tests can compare database files exactly and write
  // expected values such as 0x82 without sign trouble.
  std::vector<uint8_t> Bytes(const std::string& name) const {
    const std::string bytes = morv::scenario::ReadFile(Path(name));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::vector<std::string> Files() const { return host::testing::FileNames(work_); }
  std::string Iris() const { return morv::scenario::PlainIris(root_); }

  morv::DbContext ctx_;
  // Filled by Start, read by Wait: the log prefix of each started process.
  std::map<pid_t, std::string> log_of_;
  int logs_started_ = 0;
};

TEST_F(Morvdb, ImportsListsAndShowsVariables) {
  MorvRun r = Run({"import", Iris(), "--name", "Iris"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  // Without --name the population is named after its slot, which the list below shows as
  // "Population 2".
  EXPECT_EQ(Run({"import", Iris()}).out, "2\n");

  r = Run({"list", "--csv"});
  EXPECT_EQ(r.out,
            "slot,name,cases,variables,experiments\n1,Iris,150,5,0\n2,Population 2,150,5,0\n");
  r = Run({"list"});
  EXPECT_NE(r.out.find("   1  Iris"), std::string::npos) << r.out;

  r = Run({"variables", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Sepal length: mean 5.8433, sd (divisor N) 0.8253, 4.3 to 7.9.
  EXPECT_NE(r.out.find("Variable 1                 150 5.84333333 0.82530129"), std::string::npos)
      << r.out;
  // Petal length: 563.7 / 150, summed from the numbers as read.
  EXPECT_NE(r.out.find("Variable 3                 150      3.758"), std::string::npos) << r.out;
  // The species code: 50 of each, in bins 1, 8 and 15.
  EXPECT_NE(r.out.find("50 0 0 0 0 0 0 50 0 0 0 0 0 0 50"), std::string::npos) << r.out;
  // Slots 1 and 2 are taken, so 3 is the first empty one.
  EXPECT_EQ(Run({"variables", "3"}).err, "Population 3 is empty.\n");
}

TEST_F(Morvdb, ImportsASpreadsheetsCsvAndSaysWhatItFound) {
  WriteText("iris.csv",
            "Sepal.Length,Sepal.Width,Petal.Length,Petal.Width,Species\r\n"
            "5.1,3.5,1.4,0.2,setosa\r\n7,3.2,4.7,1.4,versicolor\r\n6.3,3.3,6,2.5,virginica\r\n");
  // The file has CRLF line ends and a text column. Of its five columns four hold numbers, so the
  // list must show 4 variables for 3 cases, and the last variable, Petal.Width, must not carry a
  // stray carriage return or shift its number.
  MorvRun r = Run({"import", Path("iris.csv"), "--name", "Iris"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  // The findings go to stderr, which leaves stdout with nothing but the slot number for a script
  // to read.
  EXPECT_EQ(r.err,
            "CSV, 3 cases, 4 variables, names from the first line, column 5 'Species' has no "
            "numbers: left out\n");
  EXPECT_EQ(Run({"list", "--csv"}).out, "slot,name,cases,variables,experiments\n1,Iris,3,4,0\n");
  EXPECT_NE(Run({"variables", "1"}).out.find("4  Petal.Width"), std::string::npos);
}

TEST_F(Morvdb, ExportThenImportGivesTheSameValuesAndNames) {
  // Names that need quotes, or code page 437, or read as numbers; missing values; numbers
  // that need their digits.
  WriteText("odd.csv",
            "\"say \"\"hi\"\"\",L\xC3\xA4nge,\"1990\",\"a,b\",\" spaced \"\n"
            "1.5,,-2e-07,123456.7,0\n"
            "NA,3,0.1,-0,1e+30\n");
  ASSERT_EQ(Run({"import", Path("odd.csv")}).exit_code, 0);
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Gives one iris variable a name with a space in it, so that the round trip of slot 2 also has a
  // name to carry.
  ASSERT_EQ(Run({"rename", "2", "1", "sepal length"}).exit_code, 0);
  // One variable, unnamed, with missing values: its export has empty lines.
  WriteText("one.txt", "1.5\n.\n-3\nNA\n");
  ASSERT_EQ(Run({"import", Path("one.txt")}).exit_code, 0);
  struct Case {
    const char* what;
    std::string slot;
    std::vector<std::string> option;
    std::string file;
  } cases[] = {
      {"odd names, CSV", "1", {"--csv"}, "back.csv"},
      {"odd names, tabs", "1", {}, "back.tsv"},
      {"iris, CSV", "2", {"--csv"}, "iris.csv"},
      {"one variable, CSV", "3", {"--csv"}, "one-back.csv"},
      {"one variable, tabs", "3", {}, "one-back.tsv"},
  };
  // Each case exports a population, imports the result into a new slot and compares the stored
  // files byte for byte. That is stricter than comparing printed numbers: a lost digit, a changed
  // name or a different missing value would show up in DATA, VARIA or HISTO.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"export", c.slot};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const MorvRun exported = Run(args);
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    WriteText(c.file, exported.out);
    const MorvRun imported = Run({"import", Path(c.file)});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    // import prints the slot and a newline; dropping the last character turns "4\n" into "4".
    const std::string again = imported.out.substr(0, imported.out.size() - 1);
    for (const char* file : {"DATA.P", "VARIA.P", "HISTO.P"}) {
      // File names carry the slot in two digits, so a one-digit slot gets a leading zero: slot 1
      // gives DATA.P01, and its copy in slot 4 gives DATA.P04.
      EXPECT_EQ(Bytes(file + std::string(c.slot.size() == 1 ? "0" : "") + c.slot),
                Bytes(file + std::string(again.size() == 1 ? "0" : "") + again))
          << file;
    }
    // Frees the slot again, so that the next case lands in slot 4 as well and the check for an
    // empty population 4 after the loop holds.
    EXPECT_EQ(Run({"delete", again}).exit_code, 0);
  }
  // The text comes back as it was written, apart from NA: a missing value is exported as an empty
  // field, however it was spelled in the input. The negative zero and the small and large
  // exponents must survive as well.
  EXPECT_EQ(Run({"export", "1", "--csv"}).out,
            "\"say \"\"hi\"\"\",L\xC3\xA4nge,\"1990\",\"a,b\",\" spaced \"\n"
            "1.5,,-2e-07,123456.7,0\n"
            ",3,0.1,-0,1e+30\n");
  EXPECT_EQ(Run({"export", "4"}).err, "Population 4 is empty.\n");
}

TEST_F(Morvdb, RenameNamesAPopulationOrOneOfItsVariables) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // With two words after "rename" the population is renamed; with three, the middle one is the
  // number of a variable. The comma in this name is there for the list below, whose CSV has to put
  // the field in quotes.
  MorvRun r = Run({"rename", "1", "Iris, Fisher 1936"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Population 1 is now \"Iris, Fisher 1936\".\n");
  r = Run({"rename", "1", "3", "P\xC3\xA9tale"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,\"Iris, Fisher 1936\",150,5,0\n");
  EXPECT_NE(Run({"variables", "1"}).out.find("3  P\xC3\xA9tale "), std::string::npos);
  VariableTable variables{};
  // Reads the stored table directly, since the command's own output is converted back to UTF-8 and
  // would not show which byte is in the file. The two bytes C3 A9 typed above must have become the
  // single byte 82.
  ASSERT_TRUE(LoadVariables(ctx_, 1, variables));
  EXPECT_EQ(variables[2].name, "P\x82tale");  // code page 437
  EXPECT_EQ(variables[2].count, 150);         // nothing else changed

  const struct {
    std::vector<std::string> args;
    std::string error;
  } refusals[] = {
      {{"rename", "2", "x"}, "Population 2 is empty.\n"},
      {{"rename", "1", "6", "x"}, "Variable 6 of population 1 is empty.\n"},
      {{"rename", "1", "18", "x"}, "The variable must be a number from 1 to 17: 18\n"},
      {{"rename", "0", "x"}, "Population slot must be a number from 1 to 17.\n"},
      {{"rename", "1", ""}, "The new name is empty.\n"},
      {{"rename", "1", std::string(23, 'n')},
       "A name holds at most 22 characters (this one has 23).\n"},
      {{"rename", "1", "\xE2\x82\xAC"},
       "The name cannot be stored: \"\xE2\x82\xAC\" is not in the database's character set (code "
       "page 437).\n"},
  };
  // These requests are well formed but cannot be carried out, hence exit code 1. The last two
  // depend on counting characters: 23 letters are one too many, while the euro sign is a single
  // character of three bytes and fails on the character set instead.
  for (const auto& refusal : refusals) {
    r = Run(refusal.args);
    EXPECT_EQ(r.exit_code, 1) << refusal.args[1];
    EXPECT_EQ(r.err, refusal.error);
  }
  // Leaving out the name is a usage error, which has exit code 2 rather than 1.
  EXPECT_EQ(Run({"rename", "1"}).exit_code, 2);
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,\"Iris, Fisher 1936\",150,5,0\n");
}

TEST_F(Morvdb, ImportFailuresSayWhyAndAddNothing) {
  WriteText("short.txt", "1 2\n3\n");
  WriteText("ragged.csv", "a,b\n1,2\n3\n");
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {Path("short.txt"),
       "Line 2 has fewer fields than the first line.\nProblem with files! Aborting...\n"},
      {Path("ragged.csv"), "Line 3 has 1 field; the first line has 2. Nothing was added.\n"},
      {Path("none.txt"), "File not found! " + Path("none.txt") + "\n"},
  };
  for (const Case& c : cases) {
    MorvRun r = Run({"import", c.file});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
  // A bare header shows that none of the failed imports left a population behind.
  EXPECT_EQ(Run({"list", "--csv"}).out, "slot,name,cases,variables,experiments\n");
  EXPECT_EQ(Run({"import", Iris(), "--name", std::string(23, 'n')}).exit_code, 1);
}

TEST_F(Morvdb, RunValidatesAsTheExperimentFormDoes) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // A condition is written variable:type:size. Iris has 5 variables and 150 cases, so variable 9
  // is not active and a sample of 151 without replacement is too large. Sampling with replacement
  // has a limit too, but not the population's size: 123456 is refused here, while 151 below and
  // 99999 in the Ctrl-C test are accepted.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--samples", "100", "--condition", "9:SRSN:10"}, "Variable not active!\n"},
      {{"--samples", "100", "--condition", "1:SRSN:151"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "1:SYS:0"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "1:SRSW:123456"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "100:SRSN:10"}, "Variable not active!\n"},
      {{"--samples", "0", "--condition", "1:SRSN:10"},
       "--samples S is the number of samples: a whole number from 1 to 9999 (not 0)\n"},
      {{"--samples", "10000", "--condition", "1:SRSN:10"},
       "--samples S is the number of samples: a whole number from 1 to 9999 (not 10000)\n"},
      {{"--condition", "1:SRSN:10"},
       "--samples S is the number of samples: a whole number from 1 to 9999\n"},
      {{"--samples", "100", "--condition", "*:SRSN:10"}, "Must specify a variable 1 - 17!\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    MorvRun r = Run(args);
    EXPECT_EQ(r.exit_code, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
  }
  // A sampling type that does not exist is a usage error with exit code 2, unlike the values
  // refused above, and the message lists the types that do exist.
  MorvRun r = Run({"run", "1", "--samples", "10", "--condition", "1:XYZ:3"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("SRSN, SRSW or SYS"), std::string::npos);
  // With replacement, a sample may be larger than the population.
  EXPECT_EQ(Run({"run", "1", "--samples", "10", "--condition", "1:SRSW:151"}).exit_code, 0);
}

TEST_F(Morvdb, RunSaveShowAndDelete) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Kept in a variable because the same command is run three times: twice as it stands, then with
  // --save appended. The fixed seed is what makes the three outputs comparable.
  std::vector<std::string> run = {
      "run",       "1",           "--samples", "300",    "--condition", "1:SRSN:10", "--condition",
      "3:SRSW:20", "--condition", "4:SYS:15",  "--seed", "12",          "--csv"};
  MorvRun first = Run(run);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, Run(run).out);  // the seed fixes the samples
  EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
            "condition,variable,type,size,samples,mu,exp_th,exp_ob,bias_th,bias_ob,diff_exp,"
            "se_th,se_ob,diff_se,rme_th,rme_ob,diff_rme");
  // The leading newline ties the match to the start of a row, so the numbers are known to be
  // condition, variable, type, size and samples in that order.
  EXPECT_NE(first.out.find("\n1,1,SRSN,10,300,"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\n3,4,SYS,15,300,"), std::string::npos) << first.out;

  run.insert(run.end(), {"--save", "3"});
  // Saving must not change what is printed, and show must then reproduce it character for
  // character from the stored experiment.
  ASSERT_EQ(Run(run).out, first.out);
  // Experiment 3 of population 1: the experiment number is in the name, the population number in
  // the extension.
  EXPECT_TRUE(Exists("EXPUE03.P01"));
  EXPECT_EQ(Run({"show", "1", "3", "--csv"}).out, first.out);
  MorvRun table = Run({"show", "1", "3"});
  EXPECT_NE(table.out.find("Experiment 3 of population 1: Experiment 3, 300 samples"),
            std::string::npos);
  EXPECT_NE(table.out.find(" 7 Standard Error - Th."), std::string::npos) << table.out;
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,1\n");

  EXPECT_EQ(Run({"delete", "1", "3"}).exit_code, 0);
  EXPECT_FALSE(Exists("EXPUE03.P01"));
  EXPECT_EQ(Run({"show", "1", "3"}).err, "Experiment 3 of population 1 is empty.\n");
  // Population 1 needs the extra --rp1 to be deleted, even with no experiments left in it. Other
  // slots are deleted without it, as the export test does.
  MorvRun refused = Run({"delete", "1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "You may not delete Population 1!\n");
  EXPECT_EQ(Run({"delete", "1", "--rp1"}).exit_code, 0);
  // Deleting the population takes its value, variable and histogram files along. What stays is the
  // list, now without populations, and the lock file.
  EXPECT_EQ(Files(), (std::vector<std::string>{".morv-lock", "MORV.LST"}));
}

TEST_F(Morvdb, ASeedGivesTheSameNumbersOnAnyNumberOfThreads) {
  std::string script = std::string(TEST_SOURCE_DIR) + "/data/make-synthetic.sh";
  // The redirection is done by the shell that std::system starts, so the path is put in quotes.
  // The data file lies in the work directory.
  ASSERT_EQ(std::system((script + " 49000 > '" + Path("syn.txt") + "'").c_str()), 0);
  ASSERT_EQ(Run({"import", Path("syn.txt")}).out, "1\n");
  MorvRun r = Run({"run", "1", "--samples", "9999", "--condition", "1:SRSN:100", "--condition",
                   "2:SRSW:100", "--condition", "3:SYS:100", "--condition", "1:SRSN:1000", "--seed",
                   "1", "--csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The numbers of the block streams (each block of samples its own stream of the seed,
  // the condition and the block): the same on any number of threads, checked against a
  // re-implementation of the streams and draws (conditions 1 to 3 exactly) and against
  // the theoretical values of the data (all four within two standard errors).
  const std::string expected =
      "condition,variable,type,size,samples,mu,exp_th,exp_ob,bias_th,bias_ob,diff_exp,se_th"
      ",se_ob,diff_se,rme_th,rme_ob,diff_rme\n"
      "1,1,SRSN,100,9999,50.02042959183667,50.020428,50.009192787306404,0,-0.011236805,0.01"
      "1236804537475109,0.98980266,0.9784342,0.01136845350265503,0.98980266,0.97849876,0.01"
      "1303901672363281\n"
      "2,2,SRSW,100,9999,23.98535775510222,23.985357,23.991324832647834,0,0.0059670773,-0.0"
      "0596707733348012,1.5757751,1.5728457,0.0029294490814208984,1.5757751,1.572857,0.0029"
      "181241989135742\n"
      "3,3,SYS,100,9999,46.06383632652991,46.063835,46.091823578643876,-6.937377e-09,0.0279"
      "87253,-0.027987259858242908,2.0395286,2.054987,-0.015458345413208008,2.0395286,2.055"
      "1775,-0.015648841857910156\n"
      "4,1,SRSN,1000,9999,50.02042959183667,50.020428,50.02044432358313,0,1.4731747e-05,-1."
      "4731746887264308e-05,0.31010932,0.31202576,-0.001916438341140747,0.31010932,0.312025"
      "76,-0.001916438341140747\n";
  EXPECT_EQ(r.out, expected);
  // The run above leaves the number of threads to morvdb; these fix it. Comparing whole outputs
  // catches even a last digit that depends on the order in which threads add up their blocks.
  for (const char* threads : {"1", "2", "15"}) {
    MorvRun again = Run({"run", "1", "--samples", "9999", "--condition", "1:SRSN:100",
                         "--condition", "2:SRSW:100", "--condition", "3:SYS:100", "--condition",
                         "1:SRSN:1000", "--seed", "1", "--csv", "--threads", threads});
    EXPECT_EQ(again.out, expected) << threads << " threads";
  }
}

// The interval a student computes from one sample: mean +- z s / sqrt(n), s of divisor
// n - 1, times sqrt((N - n) / (N - 1)) (a systematic sample taken as a simple random one).
double EstimatedError(const std::vector<double>& sample, int N) {
  // Needs at least two values, because the variance divides by n - 1, and a population of more
  // than one case.
  const int n = static_cast<int>(sample.size());
  double mean = 0;
  for (double x : sample) mean += x;
  mean /= n;
  double squares = 0;
  for (double x : sample) squares += (x - mean) * (x - mean);
  // The first factor is s / sqrt(n). The second shrinks it for a finite population: with N = 150
  // and n = 10 it is sqrt(140 / 149) = 0.969, and it reaches 0 when the sample is the whole
  // population. The cast keeps the division from being done in integers.
  return std::sqrt(squares / (n - 1) / n) * std::sqrt(double(N - n) / (N - 1));
}

bool Covered(const std::vector<double>& sample, int N, double mu, double z) {
  double mean = 0;
  for (double x : sample) mean += x;
  mean /= static_cast<double>(sample.size());
  // The interval includes its ends: a mean exactly z standard errors from mu counts as covering
  // it.
  return std::fabs(mean - mu) <= z * EstimatedError(sample, N);
}

TEST_F(Morvdb, CoverageMatchesAnIndependentSimulationAndSystematicSamplingItsExactShare) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Petal length (3) and sepal width (2) of iris, 150 cases each.
  std::vector<std::vector<double>> columns(4);
  std::istringstream lines(morv::scenario::ReadFile(Iris()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    for (std::vector<double>& column : columns) {
      // Reading into a float first rounds each number to single precision before it is widened, so
      // the reference works on the same values as morvdb and not on slightly more exact ones.
      float x;
      fields >> x;  // as the value file holds it
      column.push_back(x);
    }
  }
  const int N = 150, n = 10, S = 9999;
  const double z = 1.959963984540054;  // 95 %
  auto mu_of = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  };
  MorvRun r = Run({"run", "1", "--samples", "9999", "--condition", "3:SRSN:10", "--condition",
                   "3:SYS:10", "--condition", "2:SYS:10", "--seed", "5", "--coverage", "--csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> rows = morv::scenario::SplitLines(r.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(rows[0].find(",diff_rme")),
            ",diff_rme,level,coverage,mean_width,exact_coverage");
  // Cells are counted from 0. The usual table fills 0 to 16, so level is 17, coverage 18,
  // mean_width 19 and exact_coverage 20. The split is at every comma, which is enough here because
  // no cell is quoted; a row that ends in a comma gives an empty last cell.
  auto field = [](const std::string& row, int index) {
    std::istringstream in(row);
    std::string cell;
    for (int i = 0; i <= index; ++i) std::getline(in, cell, ',');
    return cell;
  };
  // --coverage without a number means 95 %, the level that z above belongs to.
  EXPECT_EQ(field(rows[1], 17), "95");
  EXPECT_EQ(field(rows[1], 20), "") << "no exact share for simple random sampling";

  // SRSN 10 of petal length: all C(150, 10), about 1.2e15 samples, are too many to list,
  // so the exact coverage comes from a large simulation of the test's own (another
  // generator, a partial Fisher-Yates shuffle): within three standard errors of both.
  const std::vector<double>& petal = columns[2];
  const double mu = mu_of(petal);
  // The fixed seed makes the reference repeatable, so this comparison does not pass or fail by
  // chance from one run to the next.
  std::mt19937_64 generator(20270103);
  const int reference_samples = 200000;
  int covered = 0;
  double widths = 0, squared_widths = 0;
  // order is not put back between samples. It stays a permutation of all 150 values, and a partial
  // shuffle of any permutation gives every subset the same chance.
  std::vector<double> order = petal, sample(n);
  for (int s = 0; s < reference_samples; ++s) {
    for (int i = 0; i < n; ++i) {
      // Places 0 to i - 1 hold the values already drawn. Picking from i onwards keeps them from
      // being drawn twice, which is what makes this sampling without replacement.
      std::uniform_int_distribution<int> pick(i, N - 1);
      std::swap(order[i], order[pick(generator)]);
      sample[i] = order[i];
    }
    if (Covered(sample, N, mu, z)) ++covered;
    const double width = 2 * z * EstimatedError(sample, N);
    widths += width;
    squared_widths += width * width;
  }
  const double p = double(covered) / reference_samples;
  const double observed = std::stod(field(rows[1], 18));
  // Both figures are estimates, so their variances add up. For a coverage of 0.9, for example, the
  // allowed distance would be 3 * sqrt(0.09 * (1/9999 + 1/200000)), about 0.009.
  EXPECT_NEAR(observed, p, 3 * std::sqrt(p * (1 - p) * (1.0 / S + 1.0 / reference_samples)))
      << "reference " << p;
  const double width = widths / reference_samples;
  // Standard deviation of a single interval's width, from the mean of the squares less the square
  // of the mean. The next check divides it by the root of each number of samples.
  const double width_sd = std::sqrt(squared_widths / reference_samples - width * width);
  EXPECT_NEAR(std::stod(field(rows[1], 19)), width,
              3 * width_sd * std::sqrt(1.0 / S + 1.0 / reference_samples));
  EXPECT_LT(observed, 0.95) << "a skewed, two-humped variable: small samples undercover";

  // SYS 10: k = 16 starts, and the exact share over those 16 samples.
  for (int row : {2, 3}) {
    // Row 2 is the petal length condition and row 3 the sepal width one, found at columns[2] and
    // columns[1] because the vector counts from 0.
    const std::vector<double>& values = columns[row == 2 ? 2 : 1];
    const double m = mu_of(values);
    int covering = 0, K = 0;
    double widths = 0, squared_widths = 0;
    for (int start = 0; start < 16; ++start) {
      std::vector<double> systematic;
      // Every 16th case from the start on. Starts 0 to 5 reach a tenth case (5 + 9 * 16 = 149),
      // starts 6 to 15 stop at nine, so sample sizes differ: 6 * 10 + 10 * 9 = 150, and each case
      // is in exactly one sample. The error is therefore computed from each sample's own size.
      for (int p = start; p < N; p += 16) systematic.push_back(values[p]);
      ++K;
      if (Covered(systematic, N, m, z)) ++covering;
      const double width = 2 * z * EstimatedError(systematic, N);
      widths += width;
      squared_widths += width * width;
    }
    const double exact = double(covering) / K;
    SCOPED_TRACE(rows[row]);
    // The share is a whole number of sixteenths, which a double holds exactly, so there is no
    // rounding to allow for.
    EXPECT_DOUBLE_EQ(std::stod(field(rows[row], 20)), exact);
    const double share = std::stod(field(rows[row], 18));
    // Here the reference is exact and only morvdb's draws vary. At 15/16 the allowance is 3 *
    // sqrt(0.9375 * 0.0625 / 9999), about 0.0073. A share of exactly 0 or 1 would leave no
    // allowance at all.
    EXPECT_NEAR(share, exact, 3 * std::sqrt(exact * (1 - exact) / S));
    // The mean width over the samples drawn against the one over all K.
    const double width = widths / K;
    const double width_sd = std::sqrt(squared_widths / K - width * width);
    EXPECT_NEAR(std::stod(field(rows[row], 19)), width, 3 * width_sd / std::sqrt(S));
  }
  EXPECT_EQ(field(rows[3], 20), "0.9375");  // sepal width: 15 of the 16 cover

  // The table shows the same three figures under the estimates.
  MorvRun table =
      Run({"run", "1", "--samples", "500", "--condition", "2:SYS:10", "--coverage", "80"});
  EXPECT_NE(table.out.find("13 Coverage 80%"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("14 Exact coverage"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("15 Mean width"), std::string::npos) << table.out;
  // A level of 100 % is refused as a usage error: no finite interval has it.
  EXPECT_EQ(
      Run({"run", "1", "--samples", "5", "--condition", "2:SYS:10", "--coverage", "100"}).exit_code,
      2);
}

TEST_F(Morvdb, CtrlCStopsARunWithoutSaving) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Far too long to finish on any machine: four conditions of 9,999 samples of 99,999 cases
  // each, four thousand million draws on one thread (seconds even in a release build);
  // Ctrl-C after 300 ms.
  const MorvRun r = RunMorvdb({"run", "1", "--samples", "9999", "--condition", "1:SRSW:99999",
                               "--condition", "2:SRSW:99999", "--condition", "3:SRSW:99999",
                               "--condition", "4:SRSW:99999", "--threads", "1", "--save", "1"},
                              300);
  // 128 plus 2, the number of SIGINT: the code a shell reports for a command ended by Ctrl-C.
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.err, "Stopped: nothing was saved.\n");
  EXPECT_FALSE(Exists("EXPUE01.P01"));
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,0\n");
}

TEST_F(Morvdb, ConcurrentImportsEachKeepTheirOwnPopulation) {
  // Two files told apart by their shape and values: 2 variables of 1s, 3 variables of 2s.
  std::string ones, twos;
  for (int i = 0; i < 3000; ++i) ones += "1 1\n";
  for (int i = 0; i < 5000; ++i) twos += "2 2 2\n";
  // Start numbers its logs from 0, so the prefix with -1 cannot clash with them. The files are
  // outside the work directory, which the loop empties after every round.
  const std::string a = LogPrefix(-1) + "a.txt", b = LogPrefix(-1) + "b.txt";
  // The temporary stream is closed at the end of the statement, so the file is complete before an
  // import opens it.
  std::ofstream(a) << ones;
  std::ofstream(b) << twos;
  struct Shape {
    int cases, variables;
    float value;
  };
  // Whether two processes collide is a matter of timing, hence many rounds, each beginning with an
  // empty work directory where both imports would want slot 1.
  for (int round = 1; round <= 20; ++round) {
    pid_t first = Start({"import", a, "--name", "Ones"});
    pid_t second = Start({"import", b, "--name", "Twos"});
    std::map<std::string, Shape> imported;
    for (auto [pid, name, shape] : {std::tuple{first, "Ones", Shape{3000, 2, 1.0f}},
                                    std::tuple{second, "Twos", Shape{5000, 3, 2.0f}}}) {
      MorvRun r = Wait(pid);
      ASSERT_EQ(r.exit_code, 0) << "round " << round << ": " << r.err;
      // Keyed by the printed slot. If both imports reported the same one, the second entry would
      // replace the first and the size checked below would be 1.
      imported[r.out] = shape;
      PopulationTable list{};
      // In the first pass the second import may still be running, so this also reads the list
      // while another process may be changing the database.
      ASSERT_TRUE(morv::LoadPopulationList(ctx_, list));
      const int slot = std::stoi(r.out);
      ASSERT_GE(slot, 1);
      const PopulationRecord& p = list[slot - 1];
      EXPECT_EQ(p.name, name) << "round " << round;
      EXPECT_EQ(p.cases, shape.cases) << "round " << round;
      EXPECT_EQ(p.variables, shape.variables) << "round " << round;
      std::vector<float> values;
      ASSERT_TRUE(morv::ReadVariableValues(ctx_, slot, p.variables, 1, values));
      // One value per case and all of them alike: a mixture of the two files, or a file of the
      // wrong length, would differ.
      EXPECT_EQ(values, std::vector<float>(shape.cases, shape.value)) << "round " << round;
    }
    EXPECT_EQ(imported.size(), 2u) << "round " << round << ": both took one slot";
    // Both processes have been waited for, so the lock file can go as well and the next round
    // starts from nothing.
    for (const std::string& name : Files()) std::filesystem::remove(Path(name));
  }
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

TEST_F(Morvdb, ConcurrentSavesIntoDifferentSlotsKeepTheCount) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  std::vector<pid_t> runs;
  for (int e = 1; e <= 8; ++e) {
    // All eight are started before the first is waited for, so their saves can overlap. Each has
    // its own experiment slot; what they share is the count in the population list, and an update
    // lost between two of them would leave it below 8.
    runs.push_back(Start(
        {"run", "1", "--samples", "50", "--condition", "1:SRSN:10", "--save", std::to_string(e)}));
  }
  for (pid_t pid : runs) {
    MorvRun r = Wait(pid);
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,8\n");
  ExperimentTable experiments{};
  ASSERT_TRUE(morv::LoadExperiments(ctx_, 1, experiments));
  for (int e = 1; e <= 8; ++e) {
    EXPECT_EQ(experiments[e - 1].name, "Experiment " + std::to_string(e));
    EXPECT_EQ(Run({"show", "1", std::to_string(e), "--csv"}).exit_code, 0);
  }
}

TEST_F(Morvdb, ASaveRefusedOnAFullDiskLeavesEveryFileAsItWas) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  ASSERT_EQ(
      Run({"run", "1", "--samples", "40", "--condition", "1:SRSN:10", "--save", "1"}).exit_code, 0);
  // The whole work directory by name and content. Comparing such maps notices a changed file, a
  // missing one and a leftover temporary alike.
  std::map<std::string, std::vector<uint8_t>> before;
  for (const std::string& name : Files()) before[name] = Bytes(name);
  for (const char* slot : {"1", "2"}) {  // over the saved experiment, and into a free slot
    // Files of this run may not grow beyond 1 KB: the condition file needs 4,672 bytes.
    MorvRun r = Wait(
        Start({"run", "1", "--samples", "70", "--condition", "2:SRSW:30", "--save", slot, "--csv"},
              "trap '' XFSZ; ulimit -f 2;"));
    EXPECT_EQ(r.exit_code, 1) << slot;
    EXPECT_EQ(r.err, "The experiment could not be saved.\n") << slot;
    std::map<std::string, std::vector<uint8_t>> after;
    for (const std::string& name : Files()) after[name] = Bytes(name);
    EXPECT_EQ(after, before) << slot;
  }
}

TEST_F(Morvdb, ImportRefusesPipesDevicesAndDirectoriesAtOnce) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder"));
  // Each of these would hang a program that just opened and read it: a pipe without a writer
  // blocks, and /dev/zero has no end. The message names the path as it was given.
  for (const std::string& path : {Path("pipe"), std::string("/dev/zero"), Path("folder")}) {
    MorvRun r = Run({"import", path});
    EXPECT_EQ(r.exit_code, 1) << path;
    EXPECT_EQ(r.err, path +
                         " is not a regular file (a directory, a pipe or a device): give a "
                         "data file.\n");
  }
  // A refused import into a fresh directory does not even create the list.
  EXPECT_FALSE(Exists("MORV.LST"));
}

TEST_F(Morvdb, ADamagedValueFileIsReportedAndGivesNoEstimates) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // 150 cases of 5 variables at 4 bytes each make 3000 bytes; one byte less leaves the last value
  // incomplete. The run asks for variable 1 alone and is refused all the same.
  std::filesystem::resize_file(Path("DATA.P01"), 150 * 5 * 4 - 1);
  MorvRun r = Run({"run", "1", "--samples", "20", "--condition", "1:SRSN:5", "--csv"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "The value file DATA.P01 is damaged: it is not an ordinary file of whole values. "
            "Nothing was computed from it.\n");
}

TEST_F(Morvdb, AnImportAfterTheListWasLostLeavesTheOldPopulationAlone) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  const std::vector<uint8_t> values = Bytes("DATA.P01");
  // Without the list every slot looks free, although the files of population 1 are still there. A
  // second import that trusted the list alone would overwrite them.
  std::filesystem::remove(Path("MORV.LST"));
  MorvRun r = Run({"import", Iris()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(r.err,
            "Slot 1 is free in the population list but still has files (*.P01); they were left "
            "alone, and the population goes into slot 2.\nPlain text, 150 cases, 5 variables\n");
  EXPECT_EQ(Bytes("DATA.P01"), values);
}

TEST_F(Morvdb, ASlotWithFilesNoListKnowsIsToldOfAndCleared) {
  // given the files of a slot that the list calls free (a database from before changes
  // were journalled, where a killed deletion could leave them)
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // The content does not matter, only the extension: .P02 makes both files belong to slot 2.
  WriteText("DATA.P02", "left");
  WriteText("EXPUE03.P02", "behind");
  MorvRun listed = Run({"list", "--csv"});
  // Leftover files are a warning on stderr; the list itself still succeeds.
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.err,
            "Slot 2 is free in the list but still has files (*.P02): morvdb clear 2 erases "
            "them.\n");
  // clear works on slots that the list calls free, so it cannot be used to get round the rules of
  // delete.
  MorvRun refused = Run({"clear", "1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Slot 1 holds a population of the list: morvdb delete 1 deletes it.\n");
  MorvRun cleared = Run({"clear", "2"});
  EXPECT_EQ(cleared.exit_code, 0) << cleared.err;
  EXPECT_EQ(cleared.out, "Slot 2 cleared: 2 files erased.\n");
  EXPECT_EQ(Run({"clear", "2"}).out, "Slot 2 is free and has no files.\n");
  EXPECT_EQ(Run({"list"}).err, "");
  EXPECT_EQ(Run({"import", Iris()}).out, "2\n");  // the slot takes a population again
  EXPECT_NE(Run({"--help"}).out.find("clear SLOT"), std::string::npos);
}

TEST_F(Morvdb, ChangesKilledAtAnyMomentLeaveEverySlotUsable) {
  // given a population with a saved experiment, and imports, saves and deletions that are
  // killed (SIGKILL) at moments spread over their run
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // The changes build on one another, but a killed one may not have happened, so a later one can
  // find nothing to delete. That is why Wait's result is ignored below. Imports whose deletion was
  // killed can pile up, at most one per delay, which stays well below the 17 slots.
  const std::vector<std::vector<std::string>> changes = {
      {"import", Iris()},
      {"run", "1", "--samples", "500", "--condition", "1:SRSN:50", "--save", "2"},
      {"delete", "1", "2"},
      {"delete", "2"},
  };
  for (const int delay_ms : {0, 1, 3, 6, 12, 25}) {
    for (const std::vector<std::string>& change : changes) {
      SCOPED_TRACE(change[0] + " " + change[1] + " killed after " + std::to_string(delay_ms) +
                   " ms");
      const pid_t pid = Start(change);
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      // The process may already have ended by itself. Until Wait reaps it the pid cannot be given
      // to another process, so the signal cannot hit a stranger. With a delay of 0 it may also
      // arrive before morvdb has started at all.
      kill(pid, SIGKILL);
      Wait(pid);
      // then the next command finds every slot usable: no slot with files the list does not
      // know, and every saved experiment with its results and in the count
      MorvRun listed = Run({"list", "--csv"});
      ASSERT_EQ(listed.exit_code, 0) << listed.err;
      EXPECT_EQ(listed.err, "");
      PopulationTable list{};
      ASSERT_TRUE(morv::LoadPopulationList(ctx_, list));
      for (int slot = 1; slot <= morv::kSlots; ++slot) {
        // A record with 0 cases is a free slot and has no experiments to load.
        if (list[slot - 1].cases == 0) continue;
        ExperimentTable experiments{};
        ASSERT_TRUE(morv::LoadExperiments(ctx_, slot, experiments));
        int named = 0;
        for (int e = 1; e <= morv::kSlots; ++e) {
          const bool saved = !experiments[e - 1].name.empty();
          named += saved ? 1 : 0;
          // Name and condition file must exist together or not at all. The experiment comes first
          // in the arguments, then the population slot.
          EXPECT_EQ(Exists(morv::ConditionFileName(e, slot)), saved) << slot << "/" << e;
        }
        EXPECT_EQ(list[slot - 1].univariate_experiments, named) << slot;
      }
    }
  }
  // No interrupted change is left pending once the last command has run.
  EXPECT_FALSE(Exists(".morv-journal"));
}

TEST_F(Morvdb, DatabaseFilesThatAreNotOrdinaryFilesAreRefusedAtOnce) {
  struct Case {
    std::string file;
    std::vector<std::string> command;
    std::string message;
  };
  const std::string value_file =
      "The value file DATA.P01 is damaged: it is not an ordinary file of whole values. Nothing "
      "was computed from it.\n";
  const auto damaged = [](const std::string& name) {
    return "The database file " + name +
           " is damaged: it is not an ordinary file. Nothing was read from it.\n";
  };
  const Case cases[] = {
      {"MORV.LST", {"list"}, damaged("MORV.LST")},
      {"MORV.LST", {"show", "1", "1"}, damaged("MORV.LST")},
      {"MORV.LST", {"variables", "1"}, damaged("MORV.LST")},
      {"MORV.LST", {"run", "1", "--samples", "5", "--condition", "1:SRSN:5"}, damaged("MORV.LST")},
      {"MORV.LST", {"export", "1"}, damaged("MORV.LST")},
      {"VARIA.P01", {"variables", "1"}, damaged("VARIA.P01")},
      {"ExpU.P01", {"show", "1", "1"}, damaged("ExpU.P01")},
      {"EXPUE01.P01", {"show", "1", "1"}, damaged("EXPUE01.P01")},
      {"DATA.P01", {"run", "1", "--samples", "5", "--condition", "1:SRSN:5"}, value_file},
  };
  for (const bool pipe : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file + (pipe ? " as a named pipe" : " as a link to /dev/zero"));
      // Every case damages the database, so each one builds its own from an empty directory. The
      // saved experiment makes sure that all the files named in the table exist before one is
      // replaced.
      std::filesystem::remove_all(work_);
      std::filesystem::create_directories(work_);
      ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
      ASSERT_EQ(
          Run({"run", "1", "--samples", "5", "--condition", "1:SRSN:5", "--save", "1"}).exit_code,
          0);
      // Both mkfifo and create_symlink fail if the name is already taken.
      std::filesystem::remove(Path(c.file));
      if (pipe) {
        ASSERT_EQ(mkfifo(Path(c.file).c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/zero", Path(c.file));
      }
      MorvRun r = Run(c.command);  // a pipe without a writer would block an open for reading
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, c.message);
    }
  }
}

TEST_F(Morvdb, StaleTemporariesGoAtTheNextChange) {
  WriteText(".morv-write-Xy12Ab", "half a list file");
  // Listing an empty work directory succeeds and must leave the stray file in place; the import
  // after it is the first command that changes the database, and so the one that clears it away.
  ASSERT_EQ(Run({"list"}).exit_code, 0);  // reading changes nothing
  EXPECT_TRUE(Exists(".morv-write-Xy12Ab"));
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  EXPECT_FALSE(Exists(".morv-write-Xy12Ab"));
}

TEST_F(Morvdb, NamesAreStoredInCodePage437AndCountedInCharacters) {
  MorvRun r = Run({"import", Iris(), "--name", "Café crème"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Café crème,150,5,0\n");
  std::vector<uint8_t> list = Bytes("MORV.LST");
  // The name is stored with its length in front: 10 characters, then one byte for each, with é as
  // 82 and è as 8A. In UTF-8 the same name takes 12 bytes.
  EXPECT_EQ(std::vector<uint8_t>(list.begin(), list.begin() + 11),
            (std::vector<uint8_t>{10, 'C', 'a', 'f', 0x82, ' ', 'c', 'r', 0x8A, 'm', 'e'}));

  std::string full;
  // 22 characters but 44 bytes of UTF-8: accepted, because the limit is on characters. One more é
  // makes 23 and is refused below.
  for (int i = 0; i < 22; ++i) full += "é";
  EXPECT_EQ(Run({"import", Iris(), "--name", full}).exit_code, 0);
  struct Case {
    std::string name, error;
  } refused[] = {
      {full + "é", "A name holds at most 22 characters (this one has 23).\n"},
      {"10 €",
       "The name cannot be stored: \"€\" is not in the database's character set (code "
       "page 437).\n"},
      {"bad \xC3", "The name is not valid UTF-8 text.\n"},
  };
  // The last of these ends in C3, the first byte of a two-byte character whose second byte is
  // missing.
  for (const Case& c : refused) {
    MorvRun refusal = Run({"import", Iris(), "--name", c.name});
    EXPECT_EQ(refusal.exit_code, 1) << c.name;
    EXPECT_EQ(refusal.err, c.error);
  }
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Café crème,150,"
            "5,0\n2," +
                full + ",150,5,0\n");
}

TEST_F(Morvdb, ErrorsSayWhatIsWrongWithTheirExitCode) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // the whole of stderr, or its start for the usage errors (exit 2)
  } cases[] = {
      {{"variables", "0"}, 1, "Population slot must be a number from 1 to 17: 0\n"},
      {{"variables", "18"}, 1, "Population slot must be a number from 1 to 17: 18\n"},
      {{"variables", "x"}, 1, "Population slot must be a number from 1 to 17: x\n"},
      {{"show", "1", "18"}, 1, "Experiment slot must be a number from 1 to 17: 18\n"},
      {{"show", "2", "1"}, 1, "Population 2 is empty.\n"},
      {{"run", "1", "--samples", "10", "--condition", "1:SRSN:10", "--save", "0"},
       1,
       "Experiment slot must be a number from 1 to 17: 0\n"},
      {{"delete", "0"}, 1, "Population slot must be a number from 1 to 17.\n"},
      {{"delete", "2"}, 1, "Population 2 is empty.\n"},
      {{"delete", "1", "5"}, 1, "Experiment 5 of population 1 is empty.\n"},
      {{"frobnicate"}, 2, "morvdb: "},
      {{"variables"}, 2, "morvdb: variables needs a population slot\n"},
      {{"delete"}, 2, "morvdb: delete needs a population slot"},
      {{"run", "1", "--samples", "10", "--condition", "1:SRSN:10", "--seed", "x"},
       2,
       "morvdb: --seed takes a whole number\n"},
      {{"run", "1", "--samples", "10", "--condition", "1:SRSN:10", "--threads", "0"},
       2,
       "morvdb: --threads takes a whole number from 1 to 1024\n"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& arg : c.args) words += arg + " ";
    SCOPED_TRACE(words);
    const MorvRun r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    if (c.exit_code == 2) {
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix and the rest of the usage text may follow.
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,0\n")
      << "no error changed the database";
}

TEST_F(Morvdb, AFullDatabaseAndAMissingWorkDirectoryAreRefused) {
  // Imports take the lowest free slot in turn, so the printed numbers run from 1 to 17 and fill
  // the database.
  for (int slot = 1; slot <= 17; ++slot)
    ASSERT_EQ(Run({"import", Iris()}).out, std::to_string(slot) + "\n");
  MorvRun r = Run({"import", Iris()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Please delete a population first!\n");

  // Removes the directory itself and not just its files; morvdb must say so instead of creating it
  // or showing an empty list.
  std::filesystem::remove_all(work_);
  r = Run({"list"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Work directory " + work_ + " does not exist.\n");
}

}  // namespace
