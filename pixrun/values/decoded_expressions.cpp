#include "pixrun/values/decoded_expressions.h"

namespace pixrun {

void DecodedExpressions::Reset(size_t program_bytes) {
  if (index_.size() != program_bytes) {
    index_.assign(program_bytes, -1);
    names_.assign(program_bytes, 0);
  } else {
    for (uint32_t offset : used_) index_[offset] = -1;
    for (uint32_t offset : used_names_) names_[offset] = 0;
  }
  used_.clear();
  used_names_.clear();
  decoded_.clear();
  steps_.clear();
}

void DecodedExpressions::Add(uint32_t offset, const std::vector<ExpressionStep>& steps,
                             int end_pos) {
  if (offset >= index_.size() || index_[offset] >= 0) return;
  index_[offset] = int32_t(decoded_.size());
  used_.push_back(offset);
  decoded_.push_back({uint32_t(steps_.size()), uint32_t(steps.size()), end_pos});
  steps_.insert(steps_.end(), steps.begin(), steps.end());
}

void DecodedExpressions::AddName(uint32_t offset, int entry, int length) {
  if (offset >= names_.size() || names_[offset] != 0) return;
  names_[offset] = uint32_t(entry + 1) | uint32_t(length) << 16;
  used_names_.push_back(offset);
}

}  // namespace pixrun
