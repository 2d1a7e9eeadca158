// Runs expressions and C/D operands on a line of their own, the way the statement loop
// hands them over, and records the error words reported.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "pixrun/values/assignment_statements.h"
#include "pixrun/values/expression.h"

namespace pixrun::testing {

// The segment number the harness's data segment reports (its bytes are its own).
inline constexpr uint16_t kHarnessSegment = 0x1000;

class ValuesHarness : public ExpressionHost {
 public:
  explicit ValuesHarness(int work_area_bytes = 8000)
      : values(work_area_bytes, {kHarnessSegment, nullptr}) {}

  void ReportError(const char* word) override {
    values.error_flag = true;
    errors.push_back(word);
  }
  float SystemNumber(char letter) override { return letter == 'n' ? 2.0f : 0.0f; }
  bool CallFunction(int, Expression&) override { return false; }

  // Puts `text` in the line buffer. With `tokenise` the line also stands in a program area
  // of its own, where names found are replaced by tokens.
  void SetLine(const std::string& text, bool tokenise = false) {
    line_.fill(0);
    std::memcpy(line_.data(), text.data(), std::min(text.size(), size_t{258}));
    if (tokenise) {
      program.assign(line_.begin(), line_.begin() + text.size());
      cursor.program = program.data();
      cursor.program_room = static_cast<int>(program.size());
    } else {
      cursor.program = nullptr;
      cursor.program_room = 0;
    }
    cursor.line = line_.data();
    cursor.pos = 0;
    values.ResetStatement();
  }

  bool Evaluate(const std::string& text) {
    SetLine(text);
    return expression.Evaluate();
  }
  double Number(const std::string& text) {
    if (!Evaluate(text)) return -9999.0;
    return expression.PopNumber();
  }
  std::string TextOf(const std::string& text) {
    if (!Evaluate(text)) return "(failed)";
    Text t;
    if (!expression.PopText(&t)) return "(no room)";
    return std::string(reinterpret_cast<const char*>(t.data), t.length);
  }
  // C:operands and D:operands.
  void Compute(const std::string& operands, bool tokenise = false) {
    SetLine(operands, tokenise);
    RunCompute(expression);
  }
  void Dimension(const std::string& operands, bool paragraph_aligned = false) {
    SetLine(operands);
    RunDimension(expression, paragraph_aligned);
  }

  Variable* Named(const std::string& name) {
    int entry = values.variables.Find(name);
    return entry < 0 ? nullptr : &values.variables[entry];
  }
  std::string StringNamed(const std::string& name) {
    Variable* v = Named(name);
    if (v == nullptr || v->type != VarType::String) return "(no string)";
    return std::string(reinterpret_cast<const char*>(v->Text()), v->TextLength());
  }
  float NumberNamed(const std::string& name) {
    Variable* v = Named(name);
    if (v == nullptr) return -9999.0f;
    return v->type == VarType::Array ? v->elements[0] : values.numbers[v->slot];
  }
  std::string FirstError() const { return errors.empty() ? "" : errors.front(); }

  Values values;
  Cursor cursor;
  Expression expression{values, cursor, *this};
  std::vector<std::string> errors;
  std::vector<uint8_t> program;

 private:
  std::array<uint8_t, 264> line_{};
};

}  // namespace pixrun::testing
