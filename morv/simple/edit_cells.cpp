/*
 * Turns stored values into the two-character texts the editors work on, changes those texts key by
 * key, and turns them back. FillColumn writes a variable's texts into the grid, and typing alters
 * them without any range check. ParseCell alone decides what is acceptable: CheckCells uses it to
 * find the first bad cell, StoreColumn to get the values. StoreColumn ignores validity, so a
 * successful CheckCells has to come first.
 */
#include "morv/simple/edit_cells.h"

#include "morv/simple/simple_texts.h"

namespace morv {

std::string CellTextOf(uint8_t value) {
  if (value == kSmallMissing) return std::string(kMissingCellText);
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

void TypeCellDigit(std::string& text, char digit) {
  // A text without a second character, or with the missing mark there, starts afresh as a space
  // and the digit.
  if (text.size() < 2 || text[1] == '*') {
    text = std::string{' ', digit};
  } else {
    text = std::string{text[1], digit};
  }
}

bool DeleteCellDigit(std::string& text) {
  if (text.empty() || text.back() == '*') return false;
  // With one digit left, as in " 5", deleting it makes the cell missing; "56" shifts right to "
  // 5".
  if (text.size() < 2 || text[0] == ' ') {
    text = std::string(kMissingCellText);
  } else {
    text = std::string{' ', text[0]};
  }
  return true;
}

CellValue ParseCell(std::string_view text) {
  if (text.empty() || text == kMissingCellText) return {true, kSmallMissing};
  // Only leading spaces are skipped; a space after a digit fails the digit test below.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return {};
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return {};
    value = value * 10 + (text[i] - '0');
    // Testing after every digit also keeps a long text from overflowing value, which never passes
    // 609.
    if (value > kSmallHighest) return {};
  }
  if (value < kSmallLowest) return {};
  return {true, static_cast<uint8_t>(value)};
}

std::string CheckValueText(std::string_view text) {
  return ParseCell(text).valid ? std::string() : std::string(kAllowedValues);
}

CellCheck CheckCells(const EditGrid& cells, int first_column, int last_column) {
  for (int column = first_column; column <= last_column; ++column) {
    for (int row = 1; row <= kSmallCases; ++row) {
      std::string message = CheckValueText(cells[row - 1][column - 1]);
      if (!message.empty()) return {false, row, column, std::move(message)};
    }
  }
  return {};
}

void FillColumn(EditGrid& cells, int column, const SmallVariable& variable) {
  for (int row = 1; row <= kSmallCases; ++row) {
    cells[row - 1][column - 1] = CellTextOf(variable.values[row - 1]);
  }
}

void StoreColumn(const EditGrid& cells, int column, SmallVariable& variable) {
  for (int row = 1; row <= kSmallCases; ++row) {
    // A rejected text would arrive here as kSmallMissing, CellValue's default, and silently
    // replace the stored value.
    variable.values[row - 1] = ParseCell(cells[row - 1][column - 1]).value;
  }
  // Called after the loop so that it works on all twelve new values.
  ComputeParameters(variable);
}

CellPosition MoveCell(CellPosition from, CellMove move) {
  // Adding last - 1 keeps the remainder non-negative: with last = 12, x = 0 gives 11 % 12 + 1 = 12
  // and x = 13 gives 24 % 12 + 1 = 1.
  auto wrap = [](int x, int last) { return (x + last - 1) % last + 1; };
  switch (move) {
    case CellMove::kNextColumn:
      return {from.row, wrap(from.column + 1, kSmallVariables)};
    case CellMove::kPreviousColumn:
      return {from.row, wrap(from.column - 1, kSmallVariables)};
    case CellMove::kNextCase:
      return {wrap(from.row + 1, kSmallCases), from.column};
    case CellMove::kPreviousCase:
      return {wrap(from.row - 1, kSmallCases), from.column};
    case CellMove::kEnter:
      if (from.row < kSmallCases) return {from.row + 1, from.column};
      return {1, wrap(from.column + 1, kSmallVariables)};
  }
  return from;
}

}  // namespace morv
