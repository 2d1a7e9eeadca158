/*
 * Follows the edited data between the text cells and the stored population. The cells are only a
 * working area: they are filled from the population first, edited as text, and pass a check before
 * anything is stored. The data editor stores all columns at once, while the variable editor tells
 * a temporary recalculation from a lasting save.
 */
#include <gtest/gtest.h>

#include "morv/simple/workbench_state.h"

namespace morv {
namespace {

class Workbench : public ::testing::Test {
 protected:
  void SetUp() override { EnterWorkbench(state, experiment); }
  // Rows are cases, counted from 1 like the columns. The data editor gives each variable its own
  // column; the variable editor uses column 1 whichever variable it edits.
  std::string& Cell(int row, int column) { return state.edit_cells[row - 1][column - 1]; }
  void ClearColumn(int column) {
    for (int row = 1; row <= kSmallCases; ++row) Cell(row, column) = " *";
  }
  WorkbenchState state;
  ExperimentState experiment;
};

TEST_F(Workbench, EntryStartsFromTheBuiltInDataAndTheDefaultExperiment) {
  EXPECT_EQ(state.population, BuiltInPopulation());
  const ConditionRecord& first = experiment.conditions[0];
  EXPECT_EQ(first.active, 1);
  EXPECT_EQ(first.variable, 1);
  EXPECT_EQ(first.sampling_type, kSrsWith);
  EXPECT_EQ(first.sample_size, 4);
  EXPECT_EQ(first.missing_case, 0);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(experiment.conditions[k - 1].active, 0);
  EXPECT_EQ(experiment.number_of_samples, 2000);
  EXPECT_FALSE(experiment.samples_selected);
}

TEST_F(Workbench, LeavingAndEnteringAgainRestoresTheBuiltInData) {
  FillDataCells(state);
  Cell(1, 2) = "40";
  Cell(2, 2) = "45";
  ASSERT_TRUE(UpdateData(state).ok);
  ASSERT_TRUE(state.population.Record(2).active);
  // Traces of an earlier run, which entering again has to wipe.
  experiment.samples_selected = true;
  experiment.number_of_samples = 10;
  EnterWorkbench(state, experiment);
  EXPECT_EQ(state.population, BuiltInPopulation());
  EXPECT_FALSE(experiment.samples_selected);
  EXPECT_EQ(experiment.number_of_samples, 2000);
}

TEST_F(Workbench, DataUpdateStoresAllColumnsAtOnce) {
  FillDataCells(state);
  EXPECT_EQ(Cell(1, 1), "52");
  EXPECT_EQ(Cell(1, 2), " *");
  Cell(3, 2) = "40";
  Cell(9, 2) = "45";
  ClearColumn(1);
  ASSERT_TRUE(UpdateData(state).ok);
  const SmallVariable& v2 = state.population.Record(2);
  EXPECT_EQ(v2.n, 2);
  EXPECT_FLOAT_EQ(v2.median, 42.0f);
  EXPECT_FLOAT_EQ(v2.mean, 42.5f);
  EXPECT_FLOAT_EQ(v2.st_dev, 2.5f);
  // A variable whose cells are all missing becomes inactive.
  EXPECT_FALSE(state.population.Record(1).active);
}

TEST_F(Workbench, ARefusedUpdateChangesNothing) {
  FillDataCells(state);
  Cell(1, 2) = "45";
  Cell(5, 3) = " 4";
  // The good 45 in column 2 comes before the bad cell in the checking order, yet it is not stored
  // either.
  const CellCheck check = UpdateData(state);
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.row, 5);
  EXPECT_EQ(check.column, 3);
  EXPECT_EQ(check.message, "Allowed values are 36 - 60!");
  EXPECT_EQ(state.population, BuiltInPopulation());
}

TEST_F(Workbench, RecalculateLastsOnlyUntilTheVariableEditorEnds) {
  BeginVariableEdit(state, 1);
  EXPECT_EQ(Cell(1, 1), "52");
  Cell(1, 1) = "40";
  ASSERT_TRUE(RecalculateVariable(state).ok);  // F5
  // 52 becomes 40, so the sum falls from 576 to 564, and 564 / 12 = 47.
  EXPECT_FLOAT_EQ(state.population.Record(1).mean, 47.0f);
  EndVariableEdit(state);  // Esc
  EXPECT_EQ(state.population.Record(1), BuiltInPopulation().Record(1));
  EXPECT_EQ(Cell(1, 1), "52");
}

TEST_F(Workbench, SaveKeepsTheChangeAfterTheEditorEnds) {
  BeginVariableEdit(state, 1);
  Cell(1, 1) = "40";
  ASSERT_TRUE(RecalculateVariable(state).ok);
  ASSERT_TRUE(SaveVariable(state).ok);  // F6
  Cell(2, 1) = "60";
  ASSERT_TRUE(RecalculateVariable(state).ok);  // F5 only, then Esc
  EndVariableEdit(state);
  EXPECT_EQ(state.population.Record(1).values[0], 40);
  // The 60 was recalculated but not saved, so the second case returns to 40 and the mean to 47,
  // while the saved 40 in the first case stays.
  EXPECT_EQ(state.population.Record(1).values[1], 40);
  EXPECT_FLOAT_EQ(state.population.Record(1).mean, 47.0f);
}

TEST_F(Workbench, TheVariableEditorCanFillAnEmptyVariableAndRefusesBadCells) {
  BeginVariableEdit(state, 3);
  EXPECT_EQ(Cell(1, 1), " *");
  Cell(4, 1) = "61";
  const CellCheck refused = SaveVariable(state);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.row, 4);
  EXPECT_FALSE(state.population.Record(3).active);
  // The edit stays open after a refusal, so the same cells can be corrected and saved.
  Cell(4, 1) = "50";
  ASSERT_TRUE(SaveVariable(state).ok);
  EndVariableEdit(state);
  EXPECT_TRUE(state.population.Record(3).active);
  EXPECT_EQ(state.population.Record(3).n, 1);
}

}  // namespace
}  // namespace morv
