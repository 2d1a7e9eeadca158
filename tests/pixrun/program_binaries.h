// The real pixrun and pixpack programs for scenario tests. The build defines their paths
// for a test folder whose sources name PIXRUN_BINARY and PIXPACK_BINARY.
#pragma once

namespace pixrun::testing {

#if defined(PIXRUN_BINARY) && defined(PIXPACK_BINARY)
inline constexpr bool kHaveBinaries = true;
inline const char* const kPixrun = PIXRUN_BINARY;
inline const char* const kPixpack = PIXPACK_BINARY;
#else
inline constexpr bool kHaveBinaries = false;
inline const char* const kPixrun = "";
inline const char* const kPixpack = "";
#endif

}  // namespace pixrun::testing
