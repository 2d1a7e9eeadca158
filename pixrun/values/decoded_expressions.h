// Expressions of program lines decoded once: the steps the evaluator took the first time
// it parsed an expression (literals converted, variables bound to their entries, the
// operators in the order they were applied), kept by the program-area offset where the
// expression starts. Running the steps does what parsing the text does, on the same
// operand stack and with the same cursor positions, without reading the text again.
//
// Only an expression whose first run reported nothing, created no variable and called no
// function or subscript is kept: such an expression means the same every time its text is
// read. The store is emptied when a new program is loaded, and a write into the program
// text drops what was decoded from the bytes it touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixrun {

enum class StepKind : uint8_t {
  Number,        // push `number`
  Variable,      // push a reference to entry `value`
  SystemNumber,  // push %l %m %n %e (`value` the letter) or 0 for %x %y %r %c
  Text,          // push the `length` characters at line offset `value`
  Negate,        // unary - (`op` '-') or ^ ~ (not)
  Logic,         // & !
  Compare,       // `op`: bit 0 less, bit 1 equal, bit 2 greater make it true
  Sum,           // + -
  Join,          // !!
  Product,       // * / %
};

struct ExpressionStep {
  StepKind kind;
  uint8_t op = 0;
  int16_t pos = 0;  // the cursor's position when the step was applied
  int value = 0;
  int length = 0;
  float number = 0;
};

class DecodedExpressions {
 public:
  // `program_bytes`: the size of the program area the offsets fall in.
  void Reset(size_t program_bytes);

  struct Decoded {
    uint32_t first_step;
    uint32_t step_count;
    int end_pos;    // the cursor after the expression
    uint32_t span;  // program bytes it was read from, from its offset on
  };
  // The expression starting at `offset`, or nullptr.
  const Decoded* Find(uint32_t offset) const {
    if (offset >= index_.size()) return nullptr;
    int32_t at = index_[offset];
    return at < 0 ? nullptr : &decoded_[size_t(at)];
  }
  // `span`: the bytes parsing read, up to the one that ended the expression.
  void Add(uint32_t offset, const std::vector<ExpressionStep>& steps, int end_pos, uint32_t span);

  // A variable's name at `offset` found in the table before (a name that does not become
  // a token, such as a one-letter one): its entry and length; false when not known.
  bool FindName(uint32_t offset, int* entry, int* length) const {
    if (offset >= names_.size() || names_[offset] == 0) return false;
    *entry = int(names_[offset] & 0xFFFF) - 1;
    *length = int(names_[offset] >> 16);
    return true;
  }
  void AddName(uint32_t offset, int entry, int length);
  const ExpressionStep* Steps(const Decoded& decoded) const { return &steps_[decoded.first_step]; }

  // The `count` program bytes from `offset` on were overwritten: what was read from any
  // of them is forgotten.
  void Drop(uint32_t offset, uint32_t count);

 private:
  std::vector<int32_t> index_;   // by program offset: the entry in decoded_, or -1
  std::vector<uint32_t> used_;   // offsets set in index_, to clear them again
  std::vector<uint32_t> names_;  // by program offset: entry + 1 | length << 16, or 0
  std::vector<uint32_t> used_names_;
  std::vector<Decoded> decoded_;
  std::vector<ExpressionStep> steps_;
  uint32_t longest_span_ = 0;  // of what was added: how far before a write to look
};

}  // namespace pixrun
