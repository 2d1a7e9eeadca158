/*
 * Works out editing and cursor movement for a form of 25 fields: four rows of variable, type and
 * size in 1 to 12, the number of samples in 13 and buttons in 14 to 25. The editing functions
 * change the caller's text in place, with "*" marking an empty cell, and return false when the
 * field does not take the edit. MoveFrom and FieldAtPoint turn a key move or a point into a field
 * number.
 */
#include "morv/experiment_screen/experiment_form.h"

#include "morv/base/program_state.h"
#include "morv/base/rect.h"
#include "morv/db/records.h"
#include "morv/ui/toolkit_state.h"
#include "morv/views/grid.h"

namespace morv {

FieldKind FormFieldKind(int field) {
  if (field >= 1 && field <= 12) {
    // Fields are numbered row by row, so the remainder gives the column: field 8 has 7 % 3 = 1, a
    // type.
    switch ((field - 1) % 3) {
      case 0:
        return FieldKind::kVariable;
      case 1:
        return FieldKind::kType;
      default:
        return FieldKind::kSize;
    }
  }
  if (field == kSamplesField) return FieldKind::kNumber;
  return FieldKind::kButton;
}

const char* ButtonLabel(int field) {
  static const char* const kLabels[12] = {"Select", "List  ", "Param.", "Hist.1",
                                          "Print ", "Freq. ", "Ichart", "Hist.2",
                                          "C1",     "C2",     "C3",     "C4"};
  if (field < kSelectField || field > kFormFields) return "";
  return kLabels[field - kSelectField];
}

bool TypeDigit(int field, std::string& text, char digit) {
  if (!TypedField(field) || digit < '0' || digit > '9') return false;
  if (text == "*" || text.empty()) {
    text = std::string(1, digit);
  } else {
    text += digit;
  }
  const int max_length = FieldPlaceOf(static_cast<int>(Screen::Experiments), field).max_length;
  // Past the limit the oldest digit drops out: with a length of 4, "2000" and then 5 give "0005".
  if (static_cast<int>(text.size()) > max_length) text.erase(0, 1);
  return true;
}

bool DeleteLastCharacter(int field, std::string& text) {
  if (!TypedField(field) || text == "*" || text.empty()) return false;
  if (text.size() == 1) {
    text = "*";
  } else {
    text.pop_back();
  }
  return true;
}

bool ClearCell(int field, std::string& text) {
  if (!TypedField(field)) return false;
  text = "*";
  return true;
}

bool NextSamplingType(int field, std::string& text) {
  if (FormFieldKind(field) != FieldKind::kType) return false;
  text = SamplingTypeName(NextSamplingType(ParseSamplingType(text)));
  return true;
}

namespace {

// Down each column in turn (variables, types, sizes with the number of samples, then the
// three columns of buttons), and on to the top of the next; Up goes back the same way.
int Down(int k) {
  // A step of 3 stays in the column; 10 and 11 go on to the top of the next one, and 12 to 13.
  if (k <= 9) return k + 3;
  if (k == 10) return 2;
  if (k == 11) return 3;
  if (k <= 24) return k + 1;
  return 1;
}

int Up(int k) {
  if (k == 1) return 25;
  if (k == 2) return 10;
  if (k == 3) return 11;
  if (k <= 12) return k - 3;
  return k - 1;
}

// Across a row: the definitions, then the three button columns, round to the start.
int Right(int k) {
  // Sizes 3, 6, 9 and 12 lead to buttons 14 to 17; at the far end 22 to 25 wrap to 1, 4, 7 and 10.
  if (k <= 12 && k % 3 == 0) return 14 + (k / 3 - 1);
  if (k == kSamplesField) return 17;
  if (k >= 14 && k <= 21) return k + 4;
  if (k >= 22) return 1 + 3 * (k - 22);
  return k + 1;
}

int Left(int k) {
  if (k <= 12 && k % 3 == 1) return 22 + (k - 1) / 3;
  // Not the reverse of Right: 13 goes right to 17, but 17 goes left to 12.
  if (k == kSamplesField) return 11;
  if (k >= 14 && k <= 17) return 3 * (k - 13);
  if (k >= 18) return k - 4;
  return k - 1;
}

}  // namespace

int MoveFrom(int field, FormMove move) {
  if (field < 1 || field > kFormFields) return 1;
  switch (move) {
    case FormMove::kUp:
      return Up(field);
    case FormMove::kDown:
      return Down(field);
    case FormMove::kLeft:
      return Left(field);
    case FormMove::kRight:
      return Right(field);
    case FormMove::kTab:
      return field <= kSamplesField ? kSelectField : 1;
    case FormMove::kEnter:
      return field <= kSamplesField ? field + 1 : field;
  }
  return field;
}

int FieldAtPoint(Ui& ui, const GridState& grid, int x, int y) {
  for (int k = 1; k <= kFormFields; ++k) {
    // Edges count as inside, and where rectangles share a point the lower field number wins.
    const Rect r = FieldRect(ui, grid, k);
    if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return k;
  }
  return 0;
}

}  // namespace morv
