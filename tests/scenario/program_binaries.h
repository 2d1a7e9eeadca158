// The real programs the scenario tests run. Their paths come from the build
// (tests/scenario/CMakeLists.txt), which also builds the programs before the tests.
#pragma once

#if !defined(PIXRUN_BINARY) || !defined(PIXPACK_BINARY)
#error "PIXRUN_BINARY and PIXPACK_BINARY come from tests/scenario/CMakeLists.txt"
#endif

namespace scenario {

inline const char* const kPixrun = PIXRUN_BINARY;
inline const char* const kPixpack = PIXPACK_BINARY;

}  // namespace scenario
