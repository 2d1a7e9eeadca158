// Names of the built-in functions. A name counts only when its three letters are followed
// by a space or "(".
#pragma once

#include <cstdint>

namespace pixrun {

inline constexpr int kFunctionCount = 44;

// Index (0 to 43) of the function whose name starts at `text`, or -1.
int FindFunction(const uint8_t* text);

// The three-letter name of function `index`.
const char* FunctionName(int index);

}  // namespace pixrun
