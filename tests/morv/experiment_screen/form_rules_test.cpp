// The experiment form's rules: the cursor's moves over the 25 fields and the edits of a
// cell, and which display each result button brings up.
#include <gtest/gtest.h>

#include <string>

#include "morv/experiment_screen/experiment_form.h"
#include "morv/experiment_screen/result_rules.h"

namespace morv {
namespace {

TEST(FormMoves, DownAndUpRunThroughTheColumnsAndUndoEachOther) {
  // Down: the variables, then the types, then the sizes and the number of samples, then
  // the three columns of buttons, and from C4 back to field 1.
  const int down_order[kFormFields] = {1,  4,  7,  10, 2,  5,  8,  11, 3,  6,  9,  12, 13,
                                       14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  for (int i = 0; i < kFormFields; ++i) {
    const int from = down_order[i];
    // The remainder closes the ring: after index 24 comes 25 % 25 = 0, which is field 1.
    const int to = down_order[(i + 1) % kFormFields];
    EXPECT_EQ(MoveFrom(from, FormMove::kDown), to) << "Down from " << from;
    // Each pair is tried in both directions, so a change to one Down step needs the matching Up
    // step.
    EXPECT_EQ(MoveFrom(to, FormMove::kUp), from) << "Up from " << to;
  }
}

TEST(FormMoves, RightAndLeftCrossTheRowsToTheButtonsAndBack) {
  struct Case {
    int from, right, left;
  };
  // Right runs along a row and wraps: 3, 14, 18, 22 and back to 1. Left is not a full reverse of
  // it. Fields 12 and 13 both lead right to 17, but Left from 17 goes to 12, so the way back to 13
  // is by another key.
  const Case cases[] = {
      {1, 2, 22},   {2, 3, 1},    {3, 14, 2},   {4, 5, 23},  {6, 15, 5},  {9, 16, 8},
      {10, 11, 25}, {12, 17, 11}, {13, 17, 11}, {14, 18, 3}, {15, 19, 6}, {17, 21, 12},
      {18, 22, 14}, {21, 25, 17}, {22, 1, 18},  {23, 4, 19}, {24, 7, 20}, {25, 10, 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveFrom(c.from, FormMove::kRight), c.right) << "Right from " << c.from;
    EXPECT_EQ(MoveFrom(c.from, FormMove::kLeft), c.left) << "Left from " << c.from;
  }
}

TEST(FormMoves, TabSwitchesBetweenTheDefinitionsAndSelectAndEnterStepsOn) {
  for (int k = 1; k <= kSamplesField; ++k) {
    EXPECT_EQ(MoveFrom(k, FormMove::kTab), kSelectField);
    // From field 13, the last of the definitions, Enter goes on to 14, the Select button, so a
    // form filled in with Enter ends where the run is started.
    EXPECT_EQ(MoveFrom(k, FormMove::kEnter), k + 1);
  }
  for (int k = kSelectField; k <= kFormFields; ++k) {
    EXPECT_EQ(MoveFrom(k, FormMove::kTab), 1);
    EXPECT_EQ(MoveFrom(k, FormMove::kEnter), k) << "Enter on a button performs it";
  }
}

TEST(FormCells, DigitsStarBackspaceAndSpaceEditOnlyTheirFields) {
  struct Case {
    int field;
    std::string before;
    char key;  // a digit, '*', 'B' (Backspace) or ' '
    bool used;
    std::string after;
  };
  // A full cell drops its first character to make room: 18 and then 3 gives 83, and 12345 and then
  // 6 gives 23456. Space turns the types in a ring, SRSN to SRSW to SYS and back to SRSN. Removing
  // the last digit leaves a star, the mark of an empty cell, and not an empty text. In each row
  // with used false the text stays as it was.
  const Case cases[] = {
      {1, "*", '7', true, "7"},          // the empty cell takes the digit
      {1, "1", '8', true, "18"},         // appended
      {1, "18", '3', true, "83"},        // two characters at most: the first goes
      {3, "12345", '6', true, "23456"},  // sizes keep five
      {13, "2000", '5', true, "0005"},   // the number of samples four
      {2, "SRSN", '5', false, "SRSN"},   // no digits on a type
      {14, "Select", '1', false, "Select"},
      {3, "123", 'B', true, "12"},
      {3, "1", 'B', true, "*"},
      {3, "*", 'B', false, "*"},  // nothing left to remove: a beep
      {5, "SRSW", 'B', false, "SRSW"},
      {13, "2000", '*', true, "*"},
      {8, "SYS", '*', false, "SYS"},
      {2, "SRSN", ' ', true, "SRSW"},
      {5, "SRSW", ' ', true, "SYS"},
      {8, "SYS", ' ', true, "SRSN"},
      {1, "3", ' ', false, "3"},
      {22, "C1", ' ', false, "C1"},
  };
  for (const Case& c : cases) {
    // The edit functions change the text in place, so each case works on a copy and the table
    // keeps its own text for the failure messages.
    std::string text = c.before;
    bool used = false;
    if (c.key == '*') {
      used = ClearCell(c.field, text);
    } else if (c.key == 'B') {
      used = DeleteLastCharacter(c.field, text);
    } else if (c.key == ' ') {
      used = NextSamplingType(c.field, text);
    } else {
      // Any key not named above lands here as a digit, so a row for a new kind of key needs its
      // own branch first.
      used = TypeDigit(c.field, text, c.key);
    }
    EXPECT_EQ(used, c.used) << "field " << c.field << " '" << c.before << "' key " << c.key;
    EXPECT_EQ(text, c.after) << "field " << c.field << " '" << c.before << "' key " << c.key;
  }
}

TEST(ResultButtons, EachDisplayIsDrawnOnceAndOnlyForAnActiveCondition) {
  const bool all[4] = {true, true, true, true};
  // With this set, conditions 2 and 4 are inactive, the ones that the refused rows ask for.
  const bool first_and_third[4] = {true, false, true, false};
  struct Case {
    const char* what;
    int action, shown, condition;
    // A reference to an array of exactly four flags: the cases share the two sets above, which
    // must outlive the table.
    const bool (&active)[4];
    bool draw, clear;
    int display, marked;
  };
  // The columns shown and condition describe the screen before the button, the later ones the step
  // planned for it. Asking for the display already shown does nothing. The two histograms replace
  // each other without clearing the area, while the other changes of display clear it. A condition
  // button redraws the current list or frequency table for its condition, but with the histograms
  // up it just marks the condition: C3 gives condition 3 and no drawing.
  const Case cases[] = {
      {"List after a run", kActionList, kActionHist1, 1, all, true, true, kActionList, 0},
      {"List twice", kActionList, kActionList, 1, all, false, false, 0, 0},
      {"List of an inactive condition", kActionList, kActionHist1, 2, first_and_third, false, false,
       0, 0},
      {"Param.", kActionParam, kActionList, 1, all, true, true, kActionParam, 0},
      {"Param. twice", kActionParam, kActionParam, 1, all, false, false, 0, 0},
      {"Hist.1 over Hist.2", kActionHist1, kActionHist2, 1, all, true, false, kActionHist1, 0},
      {"Hist.2 over Hist.1", kActionHist2, kActionHist1, 1, all, true, false, kActionHist2, 0},
      {"Hist.2 over the table", kActionHist2, kActionParam, 1, all, true, true, kActionHist2, 0},
      {"Hist.1 after opening", kActionHist1, kActionSelect, 1, all, true, true, kActionHist1, 0},
      {"Freq. of an inactive condition", kActionFreq, kActionList, 4, first_and_third, false, false,
       0, 0},
      {"Ichart", kActionIchart, kActionHist1, 1, all, true, true, kActionIchart, 0},
      {"C2 with the list", kActionC1 + 1, kActionList, 1, all, true, true, kActionList, 2},
      {"C3 with the frequencies", kActionC1 + 2, kActionFreq, 1, all, true, true, kActionFreq, 3},
      {"C2 inactive", kActionC1 + 1, kActionList, 1, first_and_third, false, false, 0, 0},
      {"C3 with the histograms", kActionC1 + 2, kActionHist1, 1, all, false, false, 0, 3},
  };
  for (const Case& c : cases) {
    const ResultStep step = PlanResult(c.action, c.shown, c.condition, c.active);
    EXPECT_EQ(step.draw, c.draw) << c.what;
    EXPECT_EQ(step.clear_area, c.clear) << c.what;
    // The display means something just when a drawing is planned; the 0 in the other rows is a
    // filler and is not compared.
    if (c.draw) {
      EXPECT_EQ(step.display, c.display) << c.what;
    }
    // 0 says that the step chooses no new condition. This is compared in every case, since a
    // condition can be marked without any drawing.
    EXPECT_EQ(step.condition, c.marked) << c.what;
    EXPECT_FALSE(step.ask_to_print) << c.what;
  }
  // Print is tried apart from the table because it is the action that sets ask_to_print, which the
  // loop above expects to be false throughout.
  const ResultStep print = PlanResult(kActionPrint, kActionParam, 1, all);
  EXPECT_TRUE(print.ask_to_print);
  EXPECT_FALSE(print.draw) << "printing keeps the display current";
}

}  // namespace
}  // namespace morv
