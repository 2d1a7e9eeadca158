// morvdb on a fresh work directory per test: import, list, variables, run, show and
// delete, their error messages and exit codes, and Ctrl-C during a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/morv_scenario.h"

namespace {

using morv::scenario::MorvRun;

class Morvdb : public morv::scenario::MorvScenario {
 protected:
  MorvRun Run(const std::vector<std::string>& args) { return RunMorvdb(args); }

  std::string Path(const std::string& name) const { return work_ + name; }
  void WriteText(const std::string& name, const std::string& text) const {
    morv::scenario::WriteFile(Path(name), text);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::vector<std::string> Files() const { return host::testing::FileNames(work_); }
  std::string Iris() const { return std::string(TEST_SOURCE_DIR) + "/data/iris.txt"; }
};

TEST_F(Morvdb, ImportsListsAndShowsVariables) {
  MorvRun r = Run({"import", Iris(), "--name", "Iris"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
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
    MorvRun r = Run({"import", c.file});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Run({"list", "--csv"}).out, "slot,name,cases,variables,experiments\n");
  EXPECT_EQ(Run({"import", Iris(), "--name", std::string(23, 'n')}).exit_code, 1);
}

TEST_F(Morvdb, RunValidatesAsTheExperimentFormDoes) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--samples", "100", "--condition", "9:SRSN:10"}, "Variable not active!\n"},
      {{"--samples", "100", "--condition", "1:SRSN:151"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "1:SYS:0"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "1:SRSW:123456"}, "Sampling size incorrect!\n"},
      {{"--samples", "100", "--condition", "100:SRSN:10"}, "Variable not active!\n"},
      {{"--samples", "0", "--condition", "1:SRSN:10"}, "Must specify number of samples!\n"},
      {{"--condition", "1:SRSN:10"}, "Must specify number of samples!\n"},
      {{"--samples", "100", "--condition", "*:SRSN:10"}, "Must specify a variable 1 - 17!\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    MorvRun r = Run(args);
    EXPECT_EQ(r.exit_code, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
  }
  MorvRun r = Run({"run", "1", "--samples", "10", "--condition", "1:XYZ:3"});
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
  MorvRun first = Run(run);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, Run(run).out);  // the seed fixes the samples
  EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
            "condition,variable,type,size,samples,mu,exp_th,exp_ob,bias_th,bias_ob,diff_exp,"
            "se_th,se_ob,diff_se,rme_th,rme_ob,diff_rme");
  EXPECT_NE(first.out.find("\n1,1,SRSN,10,300,"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\n3,4,SYS,15,300,"), std::string::npos) << first.out;

  run.insert(run.end(), {"--save", "3"});
  ASSERT_EQ(Run(run).out, first.out);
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
  MorvRun refused = Run({"delete", "1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "You may not delete Population 1!\n");
  EXPECT_EQ(Run({"delete", "1", "--rp1"}).exit_code, 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"MORV.LST"});
}

TEST_F(Morvdb, RunsTheSyntheticPopulation) {
  std::string script = std::string(TEST_SOURCE_DIR) + "/data/make-synthetic.sh";
  ASSERT_EQ(std::system((script + " 49000 > '" + Path("syn.txt") + "'").c_str()), 0);
  ASSERT_EQ(Run({"import", Path("syn.txt")}).out, "1\n");
  MorvRun r =
      Run({"run", "1", "--samples", "200", "--condition", "1:SRSN:100", "--condition", "2:SRSW:100",
           "--condition", "3:SYS:100", "--condition", "1:SRSN:1000", "--seed", "1", "--csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* row : {"\n1,1,SRSN,100,200,", "\n2,2,SRSW,100,200,", "\n3,3,SYS,100,200,",
                          "\n4,1,SRSN,1000,200,"}) {
    EXPECT_NE(r.out.find(row), std::string::npos) << row << r.out;
  }
}

TEST_F(Morvdb, CtrlCStopsARunWithoutSaving) {
  ASSERT_EQ(Run({"import", Iris()}).exit_code, 0);
  // Far too long to finish: 9,999 samples of 99,999 cases each; Ctrl-C after 300 ms.
  const MorvRun r = RunMorvdb(
      {"run", "1", "--samples", "9999", "--condition", "1:SRSW:99999", "--save", "1"}, 300);
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.err, "Stopped: nothing was saved.\n");
  EXPECT_FALSE(Exists("EXPUE01.P01"));
  EXPECT_EQ(Run({"list", "--csv"}).out,
            "slot,name,cases,variables,experiments\n1,Population 1,150,5,0\n");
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
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& arg : c.args) words += arg + " ";
    SCOPED_TRACE(words);
    const MorvRun r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    if (c.exit_code == 2) {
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
  for (int slot = 1; slot <= 17; ++slot)
    ASSERT_EQ(Run({"import", Iris()}).out, std::to_string(slot) + "\n");
  MorvRun r = Run({"import", Iris()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Please delete a population first!\n");

  std::filesystem::remove_all(work_);
  r = Run({"list"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Work directory " + work_ + " does not exist.\n");
}

}  // namespace
