/*
 * Fills and empties the store, whose entries are reached through two tables indexed by program
 * offset. Reset must size these first, as Add and AddName ignore offsets past their end. Drop
 * clears only table entries; the decoded steps stay in the shared array until the next Reset.
 */
#include "pixrun/values/decoded_expressions.h"

#include <algorithm>

namespace pixrun {
namespace {

// A name was read up to the character after it.
uint32_t NameSpan(uint32_t name) {
  return (name >> 16) + 1;
}

}  // namespace

void DecodedExpressions::Reset(size_t program_bytes) {
  if (index_.size() != program_bytes) {
    index_.assign(program_bytes, -1);
    names_.assign(program_bytes, 0);
  } else {
    // Clearing only the offsets used avoids a pass over the whole program area.
    for (uint32_t offset : used_) index_[offset] = -1;
    for (uint32_t offset : used_names_) names_[offset] = 0;
  }
  used_.clear();
  used_names_.clear();
  decoded_.clear();
  steps_.clear();
  longest_span_ = 0;
}

void DecodedExpressions::Add(uint32_t offset, const std::vector<ExpressionStep>& steps, int end_pos,
                             uint32_t span) {
  if (offset >= index_.size() || index_[offset] >= 0) return;
  index_[offset] = int32_t(decoded_.size());
  used_.push_back(offset);
  longest_span_ = std::max(longest_span_, span);
  decoded_.push_back({uint32_t(steps_.size()), uint32_t(steps.size()), end_pos, span});
  steps_.insert(steps_.end(), steps.begin(), steps.end());
}

void DecodedExpressions::AddName(uint32_t offset, int entry, int length) {
  if (offset >= names_.size() || names_[offset] != 0) return;
  // Entry 4 with length 1 packs as 0x10005; the added 1 leaves 0 free to mean no name.
  names_[offset] = uint32_t(entry + 1) | uint32_t(length) << 16;
  used_names_.push_back(offset);
  longest_span_ = std::max(longest_span_, NameSpan(names_[offset]));
}

void DecodedExpressions::Drop(uint32_t offset, uint32_t count) {
  // Only what starts less than the longest span before the write can reach into it.
  uint32_t first = offset >= longest_span_ ? offset - longest_span_ : 0;
  uint32_t end = std::min<uint32_t>(offset + count, uint32_t(index_.size()));
  for (uint32_t at = first; at < end; ++at) {
    // An expression at 100 with span 5 covers 100 to 104, so a write at 104 drops it and one at
    // 105 doesn't.
    if (index_[at] >= 0 && at + decoded_[size_t(index_[at])].span > offset) index_[at] = -1;
    if (names_[at] != 0 && at + NameSpan(names_[at]) > offset) names_[at] = 0;
  }
}

}  // namespace pixrun
