#include "pixrun/values/functions.h"

#include "pixrun/values/cursor.h"

namespace pixrun {

namespace {

constexpr const char* kNames[kFunctionCount] = {
    "abs", "key", "rnd", "chr", "asc", "len", "str", "flo", "int", "fix", "cap",
    "rsp", "swp", "ins", "mem", "sin", "pek", "aux", "cos", "atn", "log", "lne",
    "exp", "sqr", "sgn", "inp", "tim", "clk", "xcr", "ycr", "xpx", "ypx", "mod",
    "spc", "sfl", "vfn", "vst", "seg", "off", "fiz", "tsp", "pnt", "dec", "wrd",
};

}  // namespace

int FindFunction(const uint8_t* text) {
  for (int i = 0; i < 3; ++i) {
    if (!IsLetterAscii(text[i])) return -1;
  }
  if (text[3] != ' ' && text[3] != '(') return -1;
  for (int f = 0; f < kFunctionCount; ++f) {
    const char* name = kNames[f];
    if (ToLowerAscii(text[0]) == name[0] && ToLowerAscii(text[1]) == name[1] &&
        ToLowerAscii(text[2]) == name[2]) {
      return f;
    }
  }
  return -1;
}

const char* FunctionName(int index) {
  return kNames[index];
}

}  // namespace pixrun
