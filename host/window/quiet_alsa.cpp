#include "host/window/quiet_alsa.h"

#include <dlfcn.h>

namespace host {
namespace {

// The shape of the library's error handler: file, line, function, error code, format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaMessages() {
  static bool done = false;
  if (done) return;
  done = true;
  // Kept open for the whole run: the handler must stay in place while SDL uses the library.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!library) return;
  auto set_handler =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(&IgnoreAlsaError);
}

}  // namespace host
