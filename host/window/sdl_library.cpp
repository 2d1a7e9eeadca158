/*
 * Opens the SDL2 library at run time and looks up each function of the table by its name. The work
 * is done once, on the first call of LoadSdl() or Sdl(), and both read that one result.
 */
#include "host/window/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace host {
namespace {

// The runtime library of Debian's libsdl2-2.0-0 (what the -dev package links as libSDL2).
constexpr const char* kSdlLibraryNames[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

struct Loaded {
  SdlLibrary functions;
  bool ok = false;
};

Loaded Load() {
  Loaded loaded;
  void* library = nullptr;
  // The first name that opens wins. If none does, dlerror() below tells only of the last name
  // tried.
  for (const char* name : kSdlLibraryNames) {
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library) break;
  }
  if (!library) {
    std::fprintf(stderr, "The window library (SDL2) cannot be loaded: %s\n", dlerror());
    return loaded;
  }
  // A missing function does not end the lookup, so one run reports all that are lacking.
  bool all = true;
#define HOST_SDL_RESOLVE(name)                                                        \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (!loaded.functions.name) {                                                       \
    std::fprintf(stderr, "The window library (SDL2) has no %s\n", #name);             \
    all = false;                                                                      \
  }
  HOST_SDL_FUNCTIONS(HOST_SDL_RESOLVE)
#undef HOST_SDL_RESOLVE
  loaded.ok = all;
  return loaded;  // the library stays loaded for the rest of the run
}

// The static keeps a failed load too: later calls do not try again.
const Loaded& TheLibrary() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

bool LoadSdl() {
  return TheLibrary().ok;
}

const SdlLibrary& Sdl() {
  return TheLibrary().functions;
}

}  // namespace host
