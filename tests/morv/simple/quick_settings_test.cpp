/*
 * Checks the settings grid of the quick experiment, from the text in its cells to the stored
 * conditions. Each of the four conditions owns four cells in a row (variable, sampling type, size,
 * missing case) and cell 17 holds the number of samples; "*" means no entry. The validator reads
 * this text, writes the experiment and may also rewrite cells, and it answers with the cell to go
 * to, or 0 when the grid passes. The key and cursor tests need no experiment and work on cell
 * numbers alone.
 */
#include <gtest/gtest.h>

#include "morv/simple/quick_settings.h"
#include "morv/simple/workbench_state.h"

namespace morv {
namespace {

class QuickSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    EnterWorkbench(state, experiment);
    cells = QuickCellsOf(experiment);
  }
  std::string& Cell(int cell) { return cells[cell - 1]; }
  QuickValidation Validate() {
    return ValidateQuickExperiment(cells, state.population, experiment);
  }
  // Condition r's four cells.
  void Row(int r, const char* variable, const char* type, const char* size, const char* missing) {
    Cell(4 * r - 3) = variable;
    Cell(4 * r - 2) = type;
    Cell(4 * r - 1) = size;
    Cell(4 * r) = missing;
  }
  WorkbenchState state;
  ExperimentState experiment;
  QuickCells cells;
};

TEST_F(QuickSettings, TheGridShowsTheDefaults) {
  const QuickCells expected = {"1",    "SRSW", "4", "*", "*",    "SRSN", "*", "*",   "*",
                               "SRSN", "*",    "*", "*", "SRSN", "*",    "*", "2000"};
  EXPECT_EQ(cells, expected);
  // A type of 0 is set to "SRSN" on the way.
  EXPECT_EQ(experiment.conditions[1].sampling_type, kSrsWithout);
}

TEST_F(QuickSettings, TheDefaultsPass) {
  const QuickValidation v = Validate();
  EXPECT_TRUE(v.ok);
  EXPECT_TRUE(v.message.empty());
  EXPECT_EQ(experiment.number_of_samples, 2000);
  EXPECT_EQ(experiment.conditions[0].active, 1);
}

TEST_F(QuickSettings, RefusalsGoToTheirCellWithTheirMessage) {
  state.population.Record(2).values[0] = 50;  // V2 has N = 1
  ComputeParameters(state.population.Record(2));
  struct Case {
    const char* variable;
    const char* type;
    const char* size;
    const char* missing;
    const char* samples;
    int cell;
    const char* message;
  };
  // Without replacement a size above N = 12 is blamed on the size cell, but a size of 12 that
  // fails only because a case is left out is blamed on the missing case: 11 values remain. A
  // refusal at cell 17 has no message, and cell 18 stands for a grid in which no condition has a
  // variable.
  const Case cases[] = {
      {"1", "SRSN", "12", "1", "2000", 4, "Missing case incorrect!"},  // 12 > N - 1
      {"1", "SRSN", "11", "1", "2000", 0, ""},
      {"1", "SRSN", "13", "*", "2000", 3, "Sampling size incorrect!"},
      {"1", "SRSN", "*", "*", "2000", 3, "Sampling size incorrect!"},
      {"1", "SRSW", "*", "*", "2000", 3, "Sampling size incorrect!"},
      {"1", "SRSW", "40", "1", "2000", 0, ""},  // with replacement any size
      {"1", "SYS", "*", "8", "2000", 0, ""},
      {"1", "SYS", "12", "8", "2000", 4, "Missing case incorrect!"},
      {"1", "SRSW", "4", "13", "2000", 4, "Missing case incorrect!"},
      {"2", "SRSW", "4", "1", "2000", 4, "Missing case incorrect!"},  // N = 1
      {"2", "SRSN", "2", "*", "2000", 3, "Sampling size incorrect!"},
      {"3", "SRSW", "4", "*", "2000", 1, "Variable not active!"},
      {"5", "SRSW", "4", "*", "2000", 1, "Variable not active!"},
      {"1", "SRSW", "4", "*", "0", 17, ""},
      {"*", "SRSW", "4", "*", "2000", 18, "Must specify a variable 1 - 4!"},
      {"1", "SRS", "4", "*", "2000", 2, "Must specify sampling type!"},
  };
  // Grid and experiment carry over from case to case. That works because each case overwrites all
  // of row 1 and cell 17, while rows 2 to 4 stay without a variable.
  for (const Case& c : cases) {
    Row(1, c.variable, c.type, c.size, c.missing);
    Cell(17) = c.samples;
    const QuickValidation v = Validate();
    const std::string label =
        std::string(c.variable) + " " + c.type + " " + c.size + " " + c.missing + " S=" + c.samples;
    EXPECT_EQ(v.ok, c.cell == 0) << label;
    EXPECT_EQ(v.error_cell, c.cell) << label;
    EXPECT_EQ(v.message, c.message) << label;
  }
}

TEST_F(QuickSettings, LaterVariableErrorsAndCell17OverrideTheFirstError) {
  Row(1, "1", "SRSW", "*", "*");   // size error at cell 3
  Row(3, "4", "SRSW", "4", "*");   // V4 is not active: cell 9
  Row(4, "1", "SRSN", "99", "*");  // not read after the first error
  // The variable of row 3 is still checked after the size error of row 1, and its error at cell 9
  // replaces the one at cell 3.
  EXPECT_EQ(Validate().error_cell, 9);
  EXPECT_EQ(experiment.conditions[3].sample_size, 0);
  Cell(17) = "0";
  const QuickValidation v = Validate();
  // Cell 17 is checked even after earlier errors, and its empty message replaces their text too.
  EXPECT_EQ(v.error_cell, 17);
  EXPECT_EQ(v.message, "");
}

TEST_F(QuickSettings, InactiveConditionsLoseTheirSizeAndMissingCase) {
  Row(2, "*", "SYS", "3", "5");
  const QuickValidation v = Validate();
  EXPECT_TRUE(v.ok);
  // The validator itself resets the texts "3" and "5" in the grid and lists the cells it changed.
  EXPECT_EQ(v.cleared, (std::vector<int>{7, 8}));
  EXPECT_EQ(Cell(7), "*");
  EXPECT_EQ(Cell(8), "*");
  EXPECT_EQ(experiment.conditions[1].active, 0);
  EXPECT_EQ(experiment.conditions[1].sample_size, 0);
}

TEST_F(QuickSettings, AValidGridBecomesTheConditions) {
  Row(1, "1", "SRSN", "6", "8");
  Row(4, "1", "SYS", "3", "*");
  Cell(17) = "150";
  ASSERT_TRUE(Validate().ok);
  const ConditionRecord& c1 = experiment.conditions[0];
  EXPECT_EQ(c1.sampling_type, kSrsWithout);
  EXPECT_EQ(c1.sample_size, 6);
  EXPECT_EQ(c1.missing_case, 8);
  EXPECT_EQ(experiment.conditions[3].sampling_type, kSystematic);
  EXPECT_EQ(experiment.number_of_samples, 150);
}

TEST(QuickCellKeys, TypeDeleteClearAndCycle) {
  QuickCells cells;
  cells.fill("*");
  cells[1] = "SRSN";
  EXPECT_TRUE(TypeQuickDigit(cells, 3, '1'));
  EXPECT_TRUE(TypeQuickDigit(cells, 3, '2'));
  EXPECT_TRUE(TypeQuickDigit(cells, 3, '5'));
  EXPECT_EQ(cells[2], "25");  // two characters at most: the first one goes
  EXPECT_TRUE(TypeQuickDigit(cells, 1, '3'));
  EXPECT_TRUE(TypeQuickDigit(cells, 1, '4'));
  // A variable cell has room for one digit, so the 4 replaces the 3.
  EXPECT_EQ(cells[0], "4");
  for (char d : {'1', '2', '3', '4', '5'}) TypeQuickDigit(cells, 17, d);
  // The number of samples takes four digits; the fifth pushes out the leading 1.
  EXPECT_EQ(cells[16], "2345");
  EXPECT_FALSE(TypeQuickDigit(cells, 2, '1'));  // type cells take no digits
  EXPECT_EQ(cells[1], "SRSN");

  EXPECT_TRUE(DeleteQuickChar(cells, 3));
  EXPECT_EQ(cells[2], "2");
  // Removing the last character brings back "*", after which there is nothing to delete.
  EXPECT_TRUE(DeleteQuickChar(cells, 3));
  EXPECT_EQ(cells[2], "*");
  EXPECT_FALSE(DeleteQuickChar(cells, 3));
  EXPECT_FALSE(DeleteQuickChar(cells, 2));
  EXPECT_TRUE(ClearQuickCell(cells, 17));
  EXPECT_EQ(cells[16], "*");
  EXPECT_FALSE(ClearQuickCell(cells, 2));

  EXPECT_FALSE(CycleQuickType(cells, 3));
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(CycleQuickType(cells, 2));
    seen.push_back(cells[1]);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"SRSW", "SYS", "SRSN"}));
}

TEST(QuickCursor, MovesAsTheGridIsLaidOut) {
  struct Case {
    int from;
    GridMove move;
    int to;
  };
  using enum GridMove;
  // Cells 1 to 16 run row by row, while 18 to 29 form three columns of four to their right,
  // numbered downwards. Up and down pass the end of one column into the neighbouring one, as 13
  // goes down to 2 and 2 goes up to 13; left and right wrap within a row, as 26 goes right to 1.
  // Tab switches between the two parts.
  const Case cases[] = {
      {17, kUp, 16},    {29, kUp, 28},    {5, kUp, 1},      {16, kUp, 12},    {2, kUp, 13},
      {4, kUp, 15},     {1, kUp, 29},     {1, kDown, 5},    {12, kDown, 16},  {13, kDown, 2},
      {15, kDown, 4},   {16, kDown, 17},  {28, kDown, 29},  {29, kDown, 1},   {1, kLeft, 26},
      {13, kLeft, 29},  {17, kLeft, 15},  {18, kLeft, 4},   {21, kLeft, 16},  {22, kLeft, 18},
      {29, kLeft, 25},  {2, kLeft, 1},    {16, kLeft, 15},  {4, kRight, 18},  {12, kRight, 20},
      {16, kRight, 21}, {17, kRight, 21}, {18, kRight, 22}, {25, kRight, 29}, {26, kRight, 1},
      {29, kRight, 13}, {1, kRight, 2},   {15, kRight, 16}, {9, kTab, 18},    {17, kTab, 18},
      {18, kTab, 1},    {29, kTab, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveQuickCursor(c.from, c.move), c.to)
        << c.from << " move " << static_cast<int>(c.move);
  }
}

}  // namespace
}  // namespace morv
