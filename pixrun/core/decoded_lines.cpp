/*
 * Maps a line offset through index_ to one entry that holds both the head and the jump of that
 * line. Drop only clears an entry's flags, so a line decoded again reuses its slot; Reset alone
 * empties the store.
 */
#include "pixrun/core/decoded_lines.h"

#include <algorithm>

namespace pixrun {

void DecodedLines::Reset(size_t program_bytes) {
  if (index_.size() != program_bytes) {
    index_.assign(program_bytes, -1);
  } else {
    for (uint32_t line : used_) index_[line] = -1;
  }
  used_.clear();
  entries_.clear();
  longest_span_ = 0;
}

DecodedLines::Entry* DecodedLines::EntryFor(uint32_t line) {
  if (line >= index_.size()) return nullptr;
  if (index_[line] < 0) {
    index_[line] = int32_t(entries_.size());
    used_.push_back(line);
    entries_.emplace_back();
  }
  // Points into entries_, so a later new entry may move it.
  return &entries_[size_t(index_[line])];
}

const DecodedHead& DecodedLines::AddHead(uint32_t line, const DecodedHead& head) {
  Entry* entry = EntryFor(line);
  // An offset outside the program is not stored; the caller gets its own argument back.
  if (entry == nullptr) return head;
  entry->head = head;
  entry->has_head = true;
  longest_span_ = std::max<uint32_t>(longest_span_, head.span);
  return entry->head;
}

void DecodedLines::AddJump(uint32_t line, const JumpTarget& jump) {
  Entry* entry = EntryFor(line);
  if (entry == nullptr) return;
  entry->jump = jump;
  entry->has_jump = true;
  // The label was read up to the character after it.
  longest_span_ = std::max<uint32_t>(longest_span_, uint32_t(jump.end_pos) + 1);
}

void DecodedLines::Drop(uint32_t offset, uint32_t count) {
  // A line starting before the write may reach into it, by longest_span_ at most: offset 100 and
  // span 30 start at 70.
  uint32_t first = offset >= longest_span_ ? offset - longest_span_ : 0;
  uint32_t end = std::min<uint32_t>(offset + count, uint32_t(index_.size()));
  for (uint32_t line = first; line < end; ++line) {
    if (index_[line] < 0) continue;
    Entry& entry = entries_[size_t(index_[line])];
    if (entry.has_head && line + entry.head.span > offset) entry.has_head = false;
    const JumpTarget& jump = entry.jump;
    if (entry.has_jump && line + uint32_t(jump.operand_pos) < offset + count &&
        line + uint32_t(jump.end_pos) + 1 > offset) {
      entry.has_jump = false;
    }
  }
}

}  // namespace pixrun
