// SDL keyboard events -> the key presses host/typed_keys.h turns into PC keys.
#pragma once

#include <SDL.h>

#include "host/typed_keys.h"

namespace host {

KeyPress KeyPressFromSdl(const SDL_Keysym& keysym);

}  // namespace host
