// Runs the morvdb binary (MORVDB_BINARY) on a fresh work directory per test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/morv/db/work_dir_fixture.h"

namespace {

// Drives the command-line program as a child process and checks its exit code, its output and the
// files it leaves behind. Start forks and executes it with both output streams sent to log files
// in the work directory; Wait reaps it, reads the logs into an Outcome and deletes them; Run joins
// the two. The log names are fixed, so one child must be waited for before the next starts. Tests
// build up state through successive runs, since the work directory is what one process passes to
// the next.
struct Outcome {
  // -1 stands for a child that did not exit by itself, such as one killed by a signal.
  int exit_code = -1;
  std::string out;
  std::string err;
};

class Morvdb : public WorkDirTest {
 protected:
  // Starts morvdb --work DIR args..., stdout and stderr into files; returns the pid.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> words = {MORVDB_BINARY, "--work", dir_};
    words.insert(words.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
      // The redirection comes before execv because descriptors 1 and 2 survive it, so the program
      // writes into the logs without knowing.
      int out = open(Path("stdout.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(Path("stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv;
      // execv wants writable char pointers ended by a null. They point into words, which must not
      // change after this.
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied from
      // the test process.
      _exit(127);
    }
    return pid;
  }

  Outcome Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto text = [&](const std::string& name) {
      std::vector<uint8_t> bytes = Bytes(name);
      // Removing the log keeps Files() down to what the program itself left, which the delete test
      // compares exactly.
      std::filesystem::remove(Path(name));
      return std::string(bytes.begin(), bytes.end());
    };
    outcome.out = text("stdout.log");
    outcome.err = text("stderr.log");
    return outcome;
  }

  Outcome Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

  std::string Iris() const { return std::string(TEST_SOURCE_DIR) + "/data/iris.txt"; }
};

TEST_F(Morvdb, ImportsListsAndShowsVariables) {
  Outcome r = Run({"import", Iris(), "--name", "Iris"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  // Without --name the second import takes the next slot and is listed as Population 2.
  EXPECT_EQ(Run({"import", Iris()}).out, "2\n");

  r = Run({"list", "--csv"});
  EXPECT_EQ(r.out,
            "slot,name,cases,variables,experiments\n1,Iris,150,5,0\n2,Population 2,150,5,0\n");
  r = Run({"list"});
  EXPECT_NE(r.out.find("   1  Iris"), std::string::npos) << r.out;

  r = Run({"variables", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Sepal length: mean 5.8433, sd (divisor N) 0.8253, 4.3 to 7.9.
  EXPECT_NE(r.out.find("Variable 1                 150 5.84333333 0.82530128"), std::string::npos)
      << r.out;
  // The species code: 50 of each, in bins 1, 8 and 15.
  EXPECT_NE(r.out.find("50 0 0 0 0 0 0 50 0 0 0 0 0 0 50"), std::string::npos) << r.out;
  EXPECT_EQ(Run({"variables", "3"}).err, "Population 3 is empty.\n");
}

TEST_F(Morvdb, ImportFailuresSayWhyAndAddNothing) {
  WriteText("short.txt", "1 2\n3\n");
  WriteText("wide.txt", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n");
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {Path("short.txt"),
       "Line 2 has fewer fields than the first line.\nProblem with files! Aborting...\n"},
      {Path("wide.txt"),
       "The first line has 18 fields; a population holds at most 17 variables.\n"},
      {Path("none.txt"), "File not found! " + Path("none.txt") + "\n"},
  };
  for (const Case& c : cases) {
    Outcome r = Run({"import", c.file});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
  // A header with no rows shows that none of the three failures took a slot.
  EXPECT_EQ(Run({"list", "--csv"}).out, "slot,name,cases,variables,experiments\n");
  // The file is good here; the 23-character name alone makes the import fail.
  EXPECT_EQ(Run({"import", Iris(), "--name", std::string(23, 'n')}).exit_code, 1);
}

TEST_F(Morvdb, RunValidatesAsTheExperimentFormDoes) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Iris fills variables 1 to 5 with 150 cases, so variable 9 is not active and a sample of 151
  // without replacement is too large.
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
    Outcome r = Run(args);
    EXPECT_EQ(r.exit_code, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
  }
  // An unknown sampling type exits with 2, while the refused values above exit with 1.
  Outcome r = Run({"run", "1", "--samples", "10", "--condition", "1:XYZ:3"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("SRSN, SRSW or SYS"), std::string::npos);
  // With replacement, a sample may be larger than the population.
  EXPECT_EQ(Run({"run", "1", "--samples", "10", "--condition", "1:SRSW:151"}).exit_code, 0);
}

TEST_F(Morvdb, RunSaveShowAndDelete) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  std::vector<std::string> run = {
      "run",       "1",           "--samples", "300",    "--condition", "1:SRSN:10", "--condition",
      "3:SRSW:20", "--condition", "4:SYS:15",  "--seed", "12",          "--csv"};
  Outcome first = Run(run);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, Run(run).out);  // the seed fixes the samples
  EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
            "condition,variable,type,size,samples,mu,exp_th,exp_ob,bias_th,bias_ob,diff_exp,"
            "se_th,se_ob,diff_se,rme_th,rme_ob,diff_rme");
  // Conditions are numbered in the order given: the third one samples variable 4, so its row
  // begins 3,4.
  EXPECT_NE(first.out.find("\n1,1,SRSN,10,300,"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\n3,4,SYS,15,300,"), std::string::npos) << first.out;

  // Saving must not change what is printed, and show must print the stored experiment exactly as
  // the run did. The file name carries the experiment, 03, and the population, 01.
  run.insert(run.end(), {"--save", "3"});
  ASSERT_EQ(Run(run).out, first.out);
  EXPECT_TRUE(Exists("EXPUE03.P01"));
  EXPECT_EQ(Run({"show", "1", "3", "--csv"}).out, first.out);
  Outcome table = Run({"show", "1", "3"});
  EXPECT_NE(table.out.find("Experiment 3 of population 1: Experiment 3, 300 samples"),
            std::string::npos);
  EXPECT_NE(table.out.find(" 7 Standard Error - Th."), std::string::npos) << table.out;
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,1\n");

  EXPECT_EQ(Run({"delete", "1", "3"}).exit_code, 0);
  EXPECT_FALSE(Exists("EXPUE03.P01"));
  EXPECT_EQ(Run({"show", "1", "3"}).err, "Experiment 3 of population 1 is empty.\n");
  // Population 1 is refused without --rp1. With the option its files go, leaving just the lock and
  // the list.
  Outcome refused = Run({"delete", "1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "You may not delete Population 1!\n");
  EXPECT_EQ(Run({"delete", "1", "--rp1"}).exit_code, 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{".morv-lock", "MORV.LST"}));
}

TEST_F(Morvdb, RunsTheSyntheticPopulation) {
  std::string script = std::string(TEST_SOURCE_DIR) + "/data/make-synthetic.sh";
  // The shell writes the script's output into the work directory; the quotes keep that path one
  // word.
  ASSERT_EQ(std::system((script + " 49000 > '" + Path("syn.txt") + "'").c_str()), 0);
  ASSERT_EQ(Run({"import", Path("syn.txt")}).out, "1\n");
  Outcome r =
      Run({"run", "1", "--samples", "200", "--condition", "1:SRSN:100", "--condition", "2:SRSW:100",
           "--condition", "3:SYS:100", "--condition", "1:SRSN:1000", "--seed", "1", "--csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Each prefix is condition, variable, type, size and samples; conditions 1 and 4 both sample
  // variable 1, at sizes 100 and 1000.
  for (const char* row : {"\n1,1,SRSN,100,200,", "\n2,2,SRSW,100,200,", "\n3,3,SYS,100,200,",
                          "\n4,1,SRSN,1000,200,"}) {
    EXPECT_NE(r.out.find(row), std::string::npos) << row << r.out;
  }
}

TEST_F(Morvdb, CtrlCStopsARunWithoutSaving) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Far too long to finish: 9,999 samples of 99,999 cases each.
  pid_t pid =
      Start({"run", "1", "--samples", "9999", "--condition", "1:SRSW:99999", "--save", "1"});
  // The pause lets the program start and take over SIGINT. A signal that came earlier would kill
  // it by default, and Wait would report -1 instead of 130, which is 128 plus SIGINT's number 2.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
  Outcome r = Wait(pid);
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.err, "Stopped: nothing was saved.\n");
  EXPECT_FALSE(Exists("EXPUE01.P01"));
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,0\n");
}

}  // namespace
