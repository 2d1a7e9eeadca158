// The editors' cells: every value is edited as a text of two characters ("52", or " *"
// for a missing value), typed digit by digit and checked before it is stored.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "morv/simple/small_population.h"

namespace morv {

inline constexpr std::string_view kMissingCellText = " *";

// Cases 1..12 by variable columns 1..4 (index [case - 1][column - 1]). The variable
// editor uses column 1 for its one variable.
using EditGrid = std::array<std::array<std::string, kSmallVariables>, kSmallCases>;

// "52" for 52, " *" for a missing value.
std::string CellTextOf(uint8_t value);

// Digits shift in from the right and the cell keeps the last two: "4", "5", "6" typed
// into " *" give " 4", "45", "56".
void TypeCellDigit(std::string& text, char digit);
// Removes the last digit: "56" gives " 5", then " *". False (and nothing changes) when
// there is no digit to remove: the caller beeps.
bool DeleteCellDigit(std::string& text);

// A cell's value: missing for an empty text or " *", else the whole number it holds.
struct CellValue {
  bool valid = false;
  uint8_t value = kSmallMissing;
};
CellValue ParseCell(std::string_view text);

// The message for a cell that cannot be stored (not a whole number 36..60), else empty.
std::string CheckValueText(std::string_view text);

// The first cell that cannot be stored, searched column by column (V1 cases 1..12,
// then V2, ...); ok when there is none.
struct CellCheck {
  bool ok = true;
  int row = 0;     // case 1..12
  int column = 0;  // 1..4
  std::string message;
};
CellCheck CheckCells(const EditGrid& cells, int first_column, int last_column);

// Column `column` of the grid from a variable's values, and back (checked cells only).
void FillColumn(EditGrid& cells, int column, const SmallVariable& variable);
void StoreColumn(const EditGrid& cells, int column, SmallVariable& variable);

// An editor's current cell.
struct CellPosition {
  int row = 1;     // case 1..12
  int column = 1;  // 1..4
  bool operator==(const CellPosition&) const = default;
};

enum class CellMove {
  kNextColumn,      // Tab, Right: from 4 to 1, same case
  kPreviousColumn,  // Shift-Tab, Left: from 1 to 4, same case
  kNextCase,        // Down: from 12 to 1, same column
  kPreviousCase,    // Up: from 1 to 12, same column
  kEnter,           // next case; after case 12, case 1 of the next column (from 4 to 1)
};
// The data editor's moves; the variable editor only moves between cases (Enter and
// Down are both kNextCase there).
CellPosition MoveCell(CellPosition from, CellMove move);

}  // namespace morv
