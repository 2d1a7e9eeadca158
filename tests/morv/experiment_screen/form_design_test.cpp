/*
 * Checks how the experiment form's thirteen text cells turn into sampling conditions and back. The
 * cells hold four rows of variable, sampling type and size, followed by the number of samples.
 * ValidateForm reads them against the variable table, fills the experiment state and answers with
 * a verdict, a message and the field for the cursor. ApplyExperimentRecord and FormCellsOf go the
 * other way, from a saved record through the state to the cells.
 */
#include <gtest/gtest.h>

#include "morv/sampling/experiment.h"
#include "morv/experiment_screen/form_design.h"

namespace morv {
namespace {

TEST(FormValidation, MessagesAndCursorFields) {
  VariableTable variables{};
  // Variable n sits at index n - 1, so variables 1 and 3 have 100 and 10 cases. The others keep a
  // count of 0, which makes them inactive.
  variables[0].count = 100;
  variables[2].count = 10;
  // Fields count from 1 along the rows: the third row's variable is 3 * 2 + 1 = 7. Variables are
  // judged before sizes, so variable 19 in field 7 is reported although the size 500 in field 3 is
  // also too large. A size above N is refused for SRSN and SYS but passes for SRSW, which may draw
  // a case again.
  struct Case {
    const char* name;
    FormCells cells;
    bool ok;
    int field;
    const char* message;
  } cases[] = {
      {"no variable",
       {"*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "2000"},
       false,
       14,
       kMustSpecifyVariable},
      {"variable 18",
       {"18", "SRSN", "5", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "2000"},
       false,
       1,
       kVariableNotActive},
      {"inactive variable",
       {"1", "SRSN", "5", "2", "SRSN", "5", "*", "SRSN", "*", "*", "SRSN", "*", "20"},
       false,
       4,
       kVariableNotActive},
      {"size above N",
       {"3", "SYS", "11", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "20"},
       false,
       3,
       kSamplingSizeIncorrect},
      {"size 0",
       {"1", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "20"},
       false,
       3,
       kSamplingSizeIncorrect},
      {"with replacement above N",
       {"3", "SRSW", "11", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "20"},
       true,
       14,
       ""},
      {"no samples",
       {"1", "SRSN", "5", "*", "SRSN", "*", "*", "SRSN", "*", "*", "SRSN", "*", "*"},
       false,
       13,
       kMustSpecifySamples},
      {"later variable error wins",
       {"1", "SRSN", "500", "*", "SRSN", "*", "19", "SRSN", "1", "*", "SRSN", "*", "20"},
       false,
       7,
       kVariableNotActive},
      {"four conditions",
       {"1", "SRSN", "100", "1", "SRSW", "100", "3", "SYS", "10", "3", "SRSN", "1", "9999"},
       true,
       14,
       ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentState state;
    FormValidation v = ValidateForm(c.cells, variables, state);
    EXPECT_EQ(v.ok, c.ok);
    EXPECT_EQ(v.error_field, c.field);
    EXPECT_EQ(v.message, c.message);
  }
}

TEST(FormValidation, PutsTheDesignsIntoTheConditions) {
  VariableTable variables{};
  variables[0].count = 100;
  FormCells cells = {"*", "SRSW", "7", "1", "SYS", "10", "*", "SRSN", "*", "*", "SRSN", "*", "300"};
  ExperimentState state;
  // Validation also edits the cells it is given, so a caller has to show them again afterwards.
  ASSERT_TRUE(ValidateForm(cells, variables, state).ok);
  EXPECT_EQ(cells[2], "*");  // the size of an inactive row
  EXPECT_EQ(state.conditions[0].active, 0);
  EXPECT_EQ(state.conditions[1].active, 1);
  EXPECT_EQ(state.conditions[1].variable, 1);
  EXPECT_EQ(state.conditions[1].sampling_type, kSystematic);
  EXPECT_EQ(state.conditions[1].sample_size, 10);
  EXPECT_EQ(state.number_of_samples, 300);
}

TEST(FormValidation, ASavedRecordGivesBackItsForm) {
  ExperimentRecord record;
  record.name = "Experiment 2";
  record.samples = 500;
  // Index 1 is the form's second row, cells 3 to 5 counted from 0; the other designs keep their
  // defaults and come back as rows with a star.
  record.designs[1] = {3, kSystematic, 25};
  ExperimentState state;
  ApplyExperimentRecord(record, state);
  EXPECT_EQ(state.samples_drawn, 500);
  EXPECT_EQ(state.conditions[1].active, 1);
  FormCells expected = {"*",    "SRSN", "*", "3",    "SYS", "25", "*",
                        "SRSN", "*",    "*", "SRSN", "*",   "500"};
  EXPECT_EQ(FormCellsOf(state), expected);
  VariableTable variables{};
  variables[2].count = 100;
  FormCells cells = FormCellsOf(state);
  ExperimentState validated;
  ASSERT_TRUE(ValidateForm(cells, variables, validated).ok);
  EXPECT_EQ(validated.conditions[1].sample_size, 25);
}

}  // namespace
}  // namespace morv
