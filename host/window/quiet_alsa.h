// Keeps the ALSA library's own error lines off stderr. On a machine without a sound
// device SDL's ALSA driver tries every device name it knows, and the library prints
// several lines for each; the window says once instead that it runs without sound.
#pragma once

namespace host {

// Installs a silent error handler in the ALSA library, if the library is there (the one
// SDL loads itself: loading it twice gives the same copy). Call before SDL's audio starts.
void QuietAlsaMessages();

}  // namespace host
