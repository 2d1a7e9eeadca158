// Program lines decoded once, kept by line offset beside the program: the head of a line
// (its label, statement letter, modifiers, where the condition and the operand start, and
// the statement's handler) and where its jump went (the line a J, U or E label-ref led
// to). The head is read again from the text only where it depends on the run (a label
// token, the modifier tests); a jump target holds while the label table has not been
// emptied since.
//
// The store is emptied when a new program is loaded; a write into the program text drops
// what was decoded from the bytes it touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixrun/core/labels.h"
#include "pixrun/core/run_state.h"
#include "pixrun/core/statement_table.h"

namespace pixrun {

// The head of a line as its text gives it; positions are line offsets of the cursor.
struct DecodedHead {
  std::array<char, kLabelNameMax + 1> label{};  // the line's own label, "" when none
  bool labelled = false;        // a "*" starts the line: its label (even "") is recorded
  bool cacheable = true;        // false: a label token, read afresh on every run
  uint8_t letter = 0;           // lower case; 0: nothing after the label; ':' continues a T
  Modifiers flags;              // H, J, S and X among the modifiers
  bool modifier_tests = false;  // Y N C E digits I O: read in order from the text each run
  bool has_condition = false;   // a "(" follows the modifiers
  bool has_colon = false;       // a ":" follows the modifiers (no condition)
  int16_t after_label = 0;
  int16_t letter_pos = 0;
  int16_t after_modifiers = 0;
  int16_t operand_pos = 0;  // after the ":" (and spaces, but for T), when has_colon
  uint16_t span = 0;        // text bytes the head was read from
  const StatementHandler* handler = nullptr;  // for letter and flags; nullptr: "opcode"
};

// A label-ref of a jump found in the label table.
struct JumpTarget {
  int16_t operand_pos = 0;  // the cursor where the jump operand started
  int16_t end_pos = 0;      // and after it
  uint16_t line = 0;        // the labelled line
  uint32_t labels_generation = 0;
};

class DecodedLines {
 public:
  // `program_bytes`: the size of the program area the offsets fall in.
  void Reset(size_t program_bytes);

  const DecodedHead* FindHead(uint32_t line) const {
    const Entry* entry = EntryAt(line);
    return entry != nullptr && entry->has_head ? &entry->head : nullptr;
  }
  const DecodedHead& AddHead(uint32_t line, const DecodedHead& head);

  // The target of the jump of `line` whose operand starts at `operand_pos`, while the
  // label table is that of `labels_generation`; nullptr when not known.
  const JumpTarget* FindJump(uint32_t line, int operand_pos, uint32_t labels_generation) const {
    const Entry* entry = EntryAt(line);
    if (entry == nullptr || !entry->has_jump) return nullptr;
    const JumpTarget& jump = entry->jump;
    bool holds = jump.operand_pos == operand_pos && jump.labels_generation == labels_generation;
    return holds ? &jump : nullptr;
  }
  void AddJump(uint32_t line, const JumpTarget& jump);

  // The `count` program bytes from `offset` on were overwritten.
  void Drop(uint32_t offset, uint32_t count);

 private:
  struct Entry {
    bool has_head = false;
    bool has_jump = false;
    DecodedHead head;
    JumpTarget jump;
  };
  const Entry* EntryAt(uint32_t line) const {
    if (line >= index_.size()) return nullptr;
    int32_t at = index_[line];
    return at < 0 ? nullptr : &entries_[size_t(at)];
  }
  Entry* EntryFor(uint32_t line);

  std::vector<int32_t> index_;  // by line offset: the entry in entries_, or -1
  std::vector<uint32_t> used_;  // offsets set in index_, to clear them again
  std::vector<Entry> entries_;
  uint32_t longest_span_ = 0;  // of the heads and jumps kept
};

}  // namespace pixrun
