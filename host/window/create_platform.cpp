// Choosing the back end the options ask for.
#include <cstdio>

#include "host/window.h"

namespace host {

#if !defined(HOST_HAS_WINDOW)
std::unique_ptr<Platform> CreateWindowPlatform(const Options&) {
  return nullptr;
}
#endif

std::unique_ptr<Platform> CreatePlatform(const Options& options) {
  if (options.video != Video::Window) return CreateHeadless(options);
  if (auto window = CreateWindowPlatform(options)) return window;
#if defined(HOST_HAS_WINDOW)
  std::fprintf(stderr, "No display could be opened: running without a window\n");
#else
  std::fprintf(stderr, "This build has no window: running without one\n");
#endif
  // The options of the back end really running say headless, so the program (which
  // reads them through options()) behaves as in any headless run.
  Options headless = options;
  headless.video = Video::Headless;
  return CreateHeadless(headless);
}

}  // namespace host
