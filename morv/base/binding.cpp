/*
 * Reports to stderr and aborts, because an accessor returning a reference has no null answer.
 */
#include "morv/base/binding.h"

#include <cstdio>
#include <cstdlib>

namespace morv {

void NothingBound(const char* what) {
  std::fprintf(stderr, "morv: %s was used before the program made one\n", what);
  std::abort();
}

}  // namespace morv
