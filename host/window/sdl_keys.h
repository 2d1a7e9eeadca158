// SDL keyboard events -> PC keys (the physical key decides the scan code, as on a PC with
// a US keyboard; the modifiers decide the ASCII code).
#pragma once

#include <SDL.h>

#include <optional>

#include "host/platform.h"

namespace host {

std::optional<PcKey> PcKeyFromSdl(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace host
