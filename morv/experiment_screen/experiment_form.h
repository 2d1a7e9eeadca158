// The experiment form's rules, apart from its drawing: what each of its 25 fields is,
// how typing changes a cell, and where the arrow keys, Tab and Enter move the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "morv/ui/ui.h"
#include "morv/views/grid.h"

namespace morv {

inline constexpr int kFormFields = 25;
inline constexpr int kSamplesField = 13;
inline constexpr int kSelectField = 14;  // the first button: action k is field 13 + k
inline constexpr int kFirstConditionButton = 22;

// The buttons' actions, numbered as their fields less 13.
enum FormAction : int {
  kActionSelect = 1,
  kActionList = 2,
  kActionParam = 3,
  kActionHist1 = 4,
  kActionPrint = 5,
  kActionFreq = 6,
  kActionIchart = 7,
  kActionHist2 = 8,
  kActionC1 = 9,  // .. kActionC1 + 3 = C4
};

enum class FieldKind { kVariable, kType, kSize, kNumber, kButton };
FieldKind FormFieldKind(int field);

// Whether typing a digit, Backspace or "*" edits the field (variable, size, number).
inline bool TypedField(int field) {
  const FieldKind kind = FormFieldKind(field);
  return kind == FieldKind::kVariable || kind == FieldKind::kSize || kind == FieldKind::kNumber;
}

// The label of button field 14..25 ("Select", "List  ", ..., "C4").
const char* ButtonLabel(int field);

// The edits of one cell; each returns false when the key does nothing there (the screen
// beeps) and leaves the text as it was.
// A digit: "*" becomes the digit, else it is appended, the first character dropped when
// the text grows beyond the field's maximum length.
bool TypeDigit(int field, std::string& text, char digit);
// Backspace and Del: one character becomes "*", a longer text loses its last one.
bool DeleteLastCharacter(int field, std::string& text);
// "*": the cell is emptied.
bool ClearCell(int field, std::string& text);
// Space on a type field: SRSN, SRSW, SYS, SRSN ...
bool NextSamplingType(int field, std::string& text);

// Where the cursor goes from `field` for an arrow key, Tab or Enter (Enter on a button
// is not a move: it performs the button).
enum class FormMove { kUp, kDown, kLeft, kRight, kTab, kEnter };
int MoveFrom(int field, FormMove move);

// The field of the grid's form under a point of the screen (its frame), 0 when none.
int FieldAtPoint(Ui& ui, const GridState& grid, int x, int y);

}  // namespace morv
