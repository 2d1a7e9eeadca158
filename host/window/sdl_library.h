// The SDL functions the window back end calls, taken from the SDL library when a window
// is first asked for (dlopen), so that a headless or terminal run never loads the window
// system and the libraries behind it. The window's sources include sdl_calls.h last,
// which sends their SDL_ calls through this table.
#pragma once

#include <SDL.h>

namespace host {

// clang-format off
#define HOST_SDL_FUNCTIONS(F) \
  F(SDL_CloseAudioDevice) \
  F(SDL_CreateRenderer) \
  F(SDL_CreateTexture) \
  F(SDL_CreateWindow) \
  F(SDL_DestroyRenderer) \
  F(SDL_DestroyTexture) \
  F(SDL_DestroyWindow) \
  F(SDL_GetCurrentDisplayMode) \
  F(SDL_GetCurrentVideoDriver) \
  F(SDL_GetDisplayBounds) \
  F(SDL_GetDisplayUsableBounds) \
  F(SDL_GetError) \
  F(SDL_GetRendererOutputSize) \
  F(SDL_GetWindowDisplayIndex) \
  F(SDL_GetWindowSize) \
  F(SDL_InitSubSystem) \
  F(SDL_LockTexture) \
  F(SDL_OpenAudioDevice) \
  F(SDL_PauseAudioDevice) \
  F(SDL_PollEvent) \
  F(SDL_Quit) \
  F(SDL_QuitSubSystem) \
  F(SDL_RenderClear) \
  F(SDL_RenderCopy) \
  F(SDL_RenderPresent) \
  F(SDL_SetHint) \
  F(SDL_SetRenderDrawColor) \
  F(SDL_SetRenderTarget) \
  F(SDL_SetTextureScaleMode) \
  F(SDL_ShowCursor) \
  F(SDL_StartTextInput) \
  F(SDL_UnlockTexture) \
  F(SDL_WaitEventTimeout)
// clang-format on

struct SdlLibrary {
#define HOST_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  HOST_SDL_FUNCTIONS(HOST_SDL_MEMBER)
#undef HOST_SDL_MEMBER
};

// Loads the library and its functions at the first call; false (and a line on stderr
// saying why) when it is not there or lacks one of them. Later calls give the same answer.
bool LoadSdl();
// The functions; only after LoadSdl() gave true.
const SdlLibrary& Sdl();

}  // namespace host
