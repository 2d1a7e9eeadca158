// Choosing a back end. Only the programs' main() includes this header: it is the one
// place that links SDL2 (through host_window). Libraries and tests use host/platform.h.
#pragma once

#include <memory>

#include "host/platform.h"

namespace host {

// The window back end, or nullptr when no display can be opened.
std::unique_ptr<Platform> CreateWindowPlatform(const Options& options);

// The back end the options ask for: --video=headless gives the headless one; the window
// is the default when a display exists, the headless one otherwise (with a note on
// stderr). Terminal video is the program's own (pixrun) and not handled here.
std::unique_ptr<Platform> CreatePlatform(const Options& options);

}  // namespace host
