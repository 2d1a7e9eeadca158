// What a POSIX process finds at its start, set alike in the browser: emscripten starts
// with a umask of 0777, so a file given "0644 & ~umask" would have no permissions at all
// and could not be read back. 022 is what a desktop session has.
#include <sys/stat.h>

namespace {

const bool kUmaskSet = [] {
  umask(022);
  return true;
}();

}  // namespace
