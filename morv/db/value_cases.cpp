/*
 * Streams a population's values to a callback in blocks of up to 4096 cases, so memory use does
 * not grow with the file. The size is tested before the first case goes out, but a damaged or
 * unreadable result can still follow delivered cases, so the caller must check the returned state
 * before relying on them.
 */
#include "morv/db/value_cases.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "morv/db/byte_io.h"
#include "morv/dos/dos_files.h"

namespace morv {

ValueFileState ReadCases(const DbContext& ctx, int population, int variable_count,
                         const std::function<void(std::span<const float> values)>& take) {
  if (variable_count < 1 || variable_count > kSlots) return ValueFileState::kUnreadable;
  bool not_regular = false;
  std::FILE* file = OpenRegularFile(PathOf(ctx, DataFileName(population)), "rb", &not_regular);
  if (file == nullptr) return not_regular ? ValueFileState::kDamaged : ValueFileState::kUnreadable;
  const size_t case_bytes = static_cast<size_t>(variable_count) * kValueSize;
  struct stat info;
  ValueFileState state = ValueFileState::kUnreadable;
  if (fstat(fileno(file), &info) == 0) {
    // With 3 variables a case is 12 bytes: 36 bytes are 3 cases, 40 are damaged. An empty file is
    // whole and yields no case.
    state = static_cast<size_t>(info.st_size) % case_bytes == 0 ? ValueFileState::kWhole
                                                                : ValueFileState::kDamaged;
  }
  std::vector<uint8_t> chunk(case_bytes * 4096);
  std::vector<float> values(variable_count);
  size_t got;
  while (state == ValueFileState::kWhole &&
         (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    if (got % case_bytes != 0) state = ValueFileState::kDamaged;  // changed while read
    // The incomplete tail is cut off, because the reader would fill its missing bytes with zeros.
    ByteReader in(std::span<const uint8_t>(chunk).first(got - got % case_bytes));
    for (size_t c = 0; c < got / case_bytes; ++c) {
      for (float& value : values) value = in.Single();
      take(values);
    }
  }
  if (std::ferror(file)) state = ValueFileState::kUnreadable;
  std::fclose(file);
  return state;
}

}  // namespace morv
