// The headless back end: no display, no sound device; input from the script.
#include "host/basic_platform.h"

namespace host {
namespace {

class HeadlessPlatform : public BasicPlatform {
 public:
  explicit HeadlessPlatform(const Options& options)
      : BasicPlatform(options, /*virtual_clock=*/!options.realtime) {
    LoadScript(/*no_script_is_empty=*/true);
  }
};

}  // namespace

std::unique_ptr<Platform> CreateHeadless(const Options& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace host
