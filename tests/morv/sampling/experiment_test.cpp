/*
 * Runs whole experiments on a small population imported into a temporary working directory. A
 * validated design in the state goes to ConductExperiment, which reads the values from the
 * population's file, draws the samples and puts the results back into the same state;
 * SaveExperiment then writes them out. The tests stop runs through callbacks, damage files or
 * records, limit the memory, and compare conditions run together with conditions run in turn.
 */
#include <gtest/gtest.h>

#include <thread>

#include "morv/db/database.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "morv/sampling/design.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/experiment.h"
#include "morv/store/huge_array.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

// A design of the given conditions (the others unused) and S, validated into `state`.
bool Design(std::initializer_list<ConditionDesign> conditions, int64_t samples,
            const VariableTable& variables, ExperimentState& state) {
  // The list may hold at most kConditionCount conditions, as the copying loop does not check its
  // length.
  ExperimentDesign design;
  int c = 0;
  for (const ConditionDesign& condition : conditions) design.conditions[c++] = condition;
  for (; c < kConditionCount; ++c) design.conditions[c].sampling_type = kSrsWithout;
  design.number_of_samples = samples;
  return ValidateDesign(design, ExperimentLimits(variables), state).ok;
}

// Gives each test population 2 with 60 cases, a validated design of three conditions and fixed
// seeds. Population and variable numbers start at 1 but the tables at 0, so population 2 is
// list_[1].
class Experiment : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    std::string text;
    // Variable 1 runs from 1 to 60 and variable 2 repeats the remainders 0 to 6.
    for (int i = 1; i <= 60; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    WriteText("pop.txt", text);
    ASSERT_TRUE(LoadPopulationList(ctx_, list_));
    ASSERT_TRUE(ImportPopulation(ctx_, 2, Path("pop.txt")).ok);
    // Loaded a second time because the import changes the stored list: the tests need population
    // 2's record in list_[1].
    ASSERT_TRUE(LoadPopulationList(ctx_, list_));
    ASSERT_TRUE(LoadVariables(ctx_, 2, variables_));
    // 70 is more than the 60 cases, which only sampling with replacement allows.
    ASSERT_TRUE(Design({{1, kSrsWithout, 10}, {2, kSrsWith, 70}, {1, kSystematic, 7}}, 200,
                       variables_, state_));
    // The seed depends on nothing but the condition, so runs can be repeated and compared number
    // by number.
    callbacks_.seed = [](int c) { return 77 + c; };
  }

  PopulationTable list_{};
  VariableTable variables_{};
  // Holds the checked design after SetUp and the results after a run; tests that run twice copy it
  // beforehand.
  ExperimentState state_;
  RunCallbacks callbacks_;
  HugeHeap heap_;
};

TEST_F(Experiment, RunsSavesAndLoadsBack) {
  // Stopping one condition keeps the 57 samples it has drawn and lets condition 3 run in full.
  callbacks_.ask_to_stop = [](int c, int s) {
    return c == 2 && s == 57 ? StopAnswer::kStopCondition : StopAnswer::kGoOn;
  };
  std::vector<std::string> events;
  callbacks_.prepared = [&] { events.push_back("prepared"); };
  // Reads the flag during the run: it must already be set when the first condition reports, not
  // just at the end.
  callbacks_.condition_done = [&](int c, int drawn) {
    events.push_back(std::to_string(c) + ":" + std::to_string(drawn) +
                     (state_.samples_selected ? " selected" : ""));
  };
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "1:200 selected", "2:57 selected",
                                              "3:200 selected"}));
  EXPECT_TRUE(state_.samples_selected);
  EXPECT_EQ(r.changed, std::vector<int>{2});  // "Number of samples changed!"
  EXPECT_EQ(state_.drawn, (std::array<int16_t, 4>{200, 57, 200, 0}));
  EXPECT_EQ(SamplesCounted(state_.conditions[1]), 57);
  // 60 / 7 + 0.5 is 9.07, so there are 9 systematic samples, although 200 were asked for.
  EXPECT_EQ(state_.conditions[2].systematic_samples, SystematicInterval(60, 7));
  EXPECT_EQ(state_.conditions[3].active, 0);
  EXPECT_EQ(SamplesCounted(state_.conditions[3]), 0);

  ExperimentTable experiments{};
  ASSERT_TRUE(LoadExperiments(ctx_, 2, experiments));
  ASSERT_EQ(SaveExperiment(ctx_, 2, list_[1], 5, state_, experiments), SaveOutcome::kSaved);
  // Read into fresh tables, so the comparisons below test what was written and not what was still
  // in memory.
  ExperimentTable saved{};
  ASSERT_TRUE(LoadExperiments(ctx_, 2, saved));
  EXPECT_EQ(saved[4].name, "Experiment 5");
  EXPECT_EQ(saved[4].samples, 200);  // as asked, although condition 2 was stopped
  EXPECT_EQ(saved[4].designs[1], (DesignRecord{2, kSrsWith, 70}));
  ConditionSet loaded{};
  ASSERT_TRUE(LoadConditions(ctx_, 2, 5, loaded));
  // The whole records must come back equal, histograms and sums included.
  EXPECT_EQ(loaded, state_.conditions);
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[1].univariate_experiments, 1);
}

// The samples were drawn from population 2's values; when the slot no longer holds that
// population at the save, its results must go nowhere: not into a free slot (whose stray
// files would keep later imports out) and not onto the population imported in its place.
TEST_F(Experiment, ASaveAfterThePopulationWentWritesNothing) {
  ASSERT_TRUE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_).ok);
  ASSERT_EQ(DeletePopulation(ctx_, 2), DeleteOutcome::kDeleted);
  // Taken after the deletion, so that a single file added by the refused save would show.
  const std::vector<std::string> after_deletion = Files();
  ExperimentTable experiments{};
  // list_[1] still describes the deleted population; the save has to compare it with what the slot
  // holds now.
  EXPECT_EQ(SaveExperiment(ctx_, 2, list_[1], 5, state_, experiments),
            SaveOutcome::kPopulationChanged);
  EXPECT_EQ(Files(), after_deletion) << "deleted";

  std::string other;
  // One case more than the original 60, so the new population in the slot can be told from the old
  // one.
  for (int i = 1; i <= 61; ++i) other += std::to_string(i) + "\n";
  WriteText("other.txt", other);
  ASSERT_TRUE(ImportPopulation(ctx_, 2, Path("other.txt")).ok);
  const std::vector<std::string> after_import = Files();
  EXPECT_EQ(SaveExperiment(ctx_, 2, list_[1], 5, state_, experiments),
            SaveOutcome::kPopulationChanged);
  EXPECT_EQ(Files(), after_import) << "replaced";
  PopulationTable list{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  EXPECT_EQ(list[1].univariate_experiments, 0);
}

TEST_F(Experiment, AFixedSeedRepeatsTheRun) {
  // Copied before the first run, so both start from the same design without results.
  ExperimentState again = state_;
  ASSERT_TRUE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_).ok);
  ASSERT_TRUE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, again, callbacks_).ok);
  EXPECT_EQ(state_.conditions, again.conditions);
}

TEST_F(Experiment, ConditionsRunTogetherGiveTheNumbersOfOneAfterAnother) {
  ExperimentState together = state_;
  std::vector<std::string> done;
  // A separate copy, so that only the run together adds to the list of finished conditions.
  RunCallbacks callbacks = callbacks_;
  callbacks.condition_done = [&](int c, int drawn) {
    done.push_back(std::to_string(c) + ":" + std::to_string(drawn));
  };
  ASSERT_TRUE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_).ok);
  // Each condition has a seed of its own, so its numbers do not depend on which one draws first.
  // The reports still come in the order of the conditions.
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, together, callbacks,
                                      RunMode::kConditionsTogether);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(together.samples_selected);
  EXPECT_EQ(together.conditions, state_.conditions);
  EXPECT_EQ(together.drawn, state_.drawn);
  EXPECT_EQ(done, (std::vector<std::string>{"1:200", "2:200", "3:200"}));
}

TEST_F(Experiment, ARunTogetherIsFollowedAndStoppedFromTheCallingThread) {
  // Far too long to finish: 9,999 samples of 99,999 cases with replacement.
  ExperimentState state;
  ASSERT_TRUE(Design({{1, kSrsWithout, 10}, {2, kSrsWith, 99999}}, 9999, variables_, state));
  const std::thread::id caller = std::this_thread::get_id();
  // Once set it stays set: a single call from another thread is enough to fail the test.
  bool elsewhere = false;
  callbacks_.progress = [&](int, int) {
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
  };
  callbacks_.ask_to_stop = [&](int, int) {
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
    // The first question already ends the run, so the test does not wait for the samples.
    return StopAnswer::kStopRun;
  };
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state, callbacks_,
                                      RunMode::kConditionsTogether);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.run_stopped);
  EXPECT_FALSE(state.samples_selected);
  // Shows that the long condition was really cut short and not drawn to its end before the stop
  // was noticed.
  EXPECT_LT(state.drawn[1], 9999);
  EXPECT_FALSE(elsewhere);
}

TEST_F(Experiment, AValueFileCutInsideAValueIsDamagedAndComputesNothing) {
  std::vector<uint8_t> data = Bytes("DATA.P02");
  // One byte less leaves the last value incomplete.
  data.pop_back();
  ASSERT_TRUE(WriteWholeFile(Path("DATA.P02"), data));
  for (RunMode mode : {RunMode::kOneAfterAnother, RunMode::kConditionsTogether}) {
    // A fresh copy for each mode, so the second does not start from what the first left.
    ExperimentState state = state_;
    bool sampled = false;
    // The damage has to be found before the first sample, so progress must not be reported at all.
    callbacks_.progress = [&](int, int) { sampled = true; };
    ConductResult r =
        ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state, callbacks_, mode);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.value_file_damaged);
    EXPECT_EQ(r.message, DamagedValueFileMessage(2));
    EXPECT_FALSE(state.samples_selected);
    EXPECT_FALSE(sampled);
  }
}

// Unlike stopping a condition, this discards the run: sample 3 comes up first in condition 1, so
// no condition gets finished.
TEST_F(Experiment, StoppingTheWholeRunSelectsNothing) {
  callbacks_.ask_to_stop = [](int, int s) {
    return s == 3 ? StopAnswer::kStopRun : StopAnswer::kGoOn;
  };
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.run_stopped);
  EXPECT_FALSE(state_.samples_selected);
}

TEST_F(Experiment, ShortMemoryFailsAndTellsTheLargestBlock) {
  // 60 values in singles would take 240 bytes, more than this budget.
  heap_.set_budget(200);
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kErrorInSampling);
  // The failure also reports the largest block that was to be had, which cannot exceed the budget.
  EXPECT_LE(r.largest_block_bytes, 200u);
  EXPECT_FALSE(state_.samples_selected);
}

TEST_F(Experiment, ADamagedDataFileFailsTheRun) {
  std::vector<uint8_t> data = Bytes("DATA.P02");
  // Half the file holds fewer values than the records promise. This gives the general sampling
  // message, not the one for a file cut inside a value.
  data.resize(data.size() / 2);
  ASSERT_TRUE(WriteWholeFile(Path("DATA.P02"), data));
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kErrorInSampling);
  // A file that is gone must fail the run in the same orderly way as a short one.
  std::filesystem::remove(Path("DATA.P02"));
  EXPECT_FALSE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, state_, callbacks_).ok);
}

TEST_F(Experiment, DamagedRecordsFailBeforeAnyValueIsRead) {
  VariableTable damaged = variables_;
  damaged[0].count = 50000000;  // more values than the population has cases
  ConductResult r = ConductExperiment(heap_, ctx_, 2, list_[1], damaged, state_, callbacks_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kErrorInSampling);
  // The state is altered after ValidateDesign accepted it, so the run has to check sizes and types
  // again itself.
  ExperimentState unchecked = state_;
  unchecked.conditions[2].sample_size = 61;  // systematic, above N = 60
  EXPECT_FALSE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, unchecked, callbacks_).ok);
  // Starts again from the good state, so that the type alone can cause the refusal.
  unchecked = state_;
  unchecked.conditions[0].sampling_type = 9;
  EXPECT_FALSE(ConductExperiment(heap_, ctx_, 2, list_[1], variables_, unchecked, callbacks_).ok);
}

// Case numbers are drawn wider than 16 bits: a variable of 70,000 values is not refused,
// and a sample of all of them without replacement takes every value once.
TEST_F(Experiment, AVariableOfMoreThan65535ValuesIsDrawnOverAllOfThem) {
  std::string text;
  for (int i = 1; i <= 70000; ++i) text += std::to_string(i % 1000) + "\n";
  WriteText("large.txt", text);
  ASSERT_TRUE(ImportPopulation(ctx_, 3, Path("large.txt")).ok);
  PopulationTable list{};
  VariableTable variables{};
  ASSERT_TRUE(LoadPopulationList(ctx_, list));
  ASSERT_TRUE(LoadVariables(ctx_, 3, variables));
  // In 16 bits this count would wrap round to 70000 - 65536 = 4464.
  ASSERT_EQ(variables[0].count, 70000);
  ExperimentState state;
  ASSERT_TRUE(Design({{1, kSrsWithout, 70000}, {1, kSrsWith, 1000}, {1, kSystematic, 3}}, 20,
                     variables, state));
  ConductResult r = ConductExperiment(heap_, ctx_, 3, list[2], variables, state, callbacks_);
  ASSERT_TRUE(r.ok) << r.message;
  for (int s = 0; s < 20; ++s) {
    // Each sample takes all 70,000 values, so its mean is the population's whatever the order; a
    // value drawn twice or left out could shift it. The tolerance allows for rounding.
    EXPECT_NEAR(state.conditions[0].means[s], variables[0].mean, 1e-3) << "sample " << s + 1;
  }
  // 70000 / 3 + 0.5 rounds to 23334 samples, far more than the 20 asked for.
  EXPECT_EQ(state.conditions[2].systematic_samples, SystematicInterval(70000, 3));
  EXPECT_EQ(SamplesCounted(state.conditions[1]), 20);
}

}  // namespace
}  // namespace morv
