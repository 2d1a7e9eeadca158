/*
 * Checks how the editors for values from 36 to 60 treat the text of their cells. A cell holds two
 * characters, and " *" stands for a missing value; typing and deleting shift that text, so a
 * half-typed cell such as " 4" is normal until the check reads it. The tests go from one cell to
 * the whole grid, then to the cursor moves on 12 rows and 4 columns, which count from 1.
 */
#include <gtest/gtest.h>

#include "morv/simple/edit_cells.h"

namespace morv {
namespace {

TEST(CellTyping, ShiftsDigitsInFromTheRight) {
  std::string text(kMissingCellText);
  TypeCellDigit(text, '4');
  EXPECT_EQ(text, " 4");
  TypeCellDigit(text, '5');
  EXPECT_EQ(text, "45");
  TypeCellDigit(text, '6');
  EXPECT_EQ(text, "56");
  std::string empty;
  TypeCellDigit(empty, '7');
  EXPECT_EQ(empty, " 7");
}

TEST(CellDeleting, RemovesTheLastDigitUntilTheCellIsMissing) {
  std::string text = "56";
  EXPECT_TRUE(DeleteCellDigit(text));
  EXPECT_EQ(text, " 5");
  EXPECT_TRUE(DeleteCellDigit(text));
  EXPECT_EQ(text, " *");
  // Nothing left to delete: the editor beeps.
  EXPECT_FALSE(DeleteCellDigit(text));
  EXPECT_EQ(text, " *");
  std::string empty;
  EXPECT_FALSE(DeleteCellDigit(empty));
}

TEST(CellCheck, AcceptsWholeValues36To60AndMissing) {
  struct Case {
    const char* text;
    bool valid;
    uint8_t value;
  };
  // The limits themselves pass, while 35 and 61 are refused. An empty text counts as missing but
  // two blanks do not, and a lone digit is refused with or without its leading blank.
  const Case cases[] = {
      {" *", true, 0},  {"", true, 0},    {"36", true, 36}, {"60", true, 60}, {"48", true, 48},
      {" 4", false, 0}, {"4", false, 0},  {"61", false, 0}, {"35", false, 0}, {" 5", false, 0},
      {"4*", false, 0}, {"  ", false, 0}, {"99", false, 0},
  };
  for (const Case& c : cases) {
    const CellValue v = ParseCell(c.text);
    EXPECT_EQ(v.valid, c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_EQ(v.value, c.value) << c.text;
    }
    EXPECT_EQ(CheckValueText(c.text), c.valid ? "" : "Allowed values are 36 - 60!") << c.text;
  }
  EXPECT_EQ(CellTextOf(52), "52");
  EXPECT_EQ(CellTextOf(0), " *");
}

TEST(CellCheck, ReportsTheFirstBadCellColumnByColumn) {
  EditGrid cells;
  for (auto& row : cells) row.fill(std::string(kMissingCellText));
  cells[0][2] = "61";  // V3, case 1
  cells[7][1] = " 4";  // V2, case 8: found first, V2 is checked before V3
  const CellCheck check = CheckCells(cells, 1, 4);
  EXPECT_FALSE(check.ok);
  // The array indexes 7 and 1 come back as row 8 and column 2, counted from 1.
  EXPECT_EQ(check.row, 8);
  EXPECT_EQ(check.column, 2);
  EXPECT_EQ(check.message, "Allowed values are 36 - 60!");
  // The variable editor checks only its own column.
  EXPECT_TRUE(CheckCells(cells, 1, 1).ok);
}

TEST(MoveCell, WrapsAsTheDataEditorDoes) {
  struct Case {
    CellPosition from;
    CellMove move;
    CellPosition to;
  };
  // Enter goes down a column, then to the top of the next, and from {12, 4} back to {1, 1}. The
  // other moves wrap within their own column or row.
  const Case cases[] = {
      {{12, 4}, CellMove::kEnter, {1, 1}},         {{12, 2}, CellMove::kEnter, {1, 3}},
      {{5, 2}, CellMove::kEnter, {6, 2}},          {{12, 4}, CellMove::kNextCase, {1, 4}},
      {{1, 3}, CellMove::kPreviousCase, {12, 3}},  {{7, 4}, CellMove::kNextColumn, {7, 1}},
      {{7, 1}, CellMove::kPreviousColumn, {7, 4}}, {{7, 2}, CellMove::kNextColumn, {7, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveCell(c.from, c.move), c.to)
        << c.from.row << "," << c.from.column << " move " << static_cast<int>(c.move);
  }
}

}  // namespace
}  // namespace morv
