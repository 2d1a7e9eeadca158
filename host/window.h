// Choosing a back end. Only the programs' main() includes this header: it is the one
// place that links SDL2 (through host_window). Libraries and tests use host/platform.h.
#pragma once

#include <memory>

#include "host/platform.h"

namespace host {

// The window back end, or nullptr when no display can be opened (no DISPLAY or
// WAYLAND_DISPLAY, SDL cannot start, or the build has no window).
//
// The window shows the frame source's picture at its monitor shape (aspect_w : aspect_h,
// 4 : 3 for 640 x 350), letterboxed when the window is resized; --scale=N makes the
// window N times the picture's width (0: the largest whole scale that fits the desktop).
// Pixels are scaled by whole multiples first and smoothed only in the last step
// (host/window_geometry.h). Present() only marks the picture changed: it is shown by the
// event pump (run inside PollKey, PollMouse, SleepMs and Present) at most once per display
// refresh, so no call waits for the screen, and a picture that did not change is not drawn
// again. Sleeps and WaitForInput sleep in SDL's event wait, waking for an event or a frame
// that is due, so a program waiting for input costs next to nothing.
//
// Keys: the physical key gives the PC scan code (a US keyboard), the modifiers the ASCII
// code, as the BIOS would (host/pc_keys.h); Alt-letter is ascii 0 + scan code, Ctrl-letter
// 1..26. Mouse: positions in picture pixels, clamped to the picture. Closing the window
// ends the run as the end of a script does (shot, logs, close handler). The clock is the
// real one. A --script is played on top of the real input, by the same patient-user
// rules as headless (with real waits), and closes the window at its end.
//
// Speaker: a square wave at the tone's frequency through SDL audio; without a sound device
// the run goes on silently, with one line on stderr that says so. The --speaker-log is
// written as in the headless back end.
std::unique_ptr<Platform> CreateWindowPlatform(const Options& options);

// The back end the options ask for: --video=headless gives the headless one; the window
// is the default when a display exists, the headless one otherwise (with a note on
// stderr). Terminal video is the program's own (pixrun): here it gives the headless back
// end, which the program wraps.
std::unique_ptr<Platform> CreatePlatform(const Options& options);

}  // namespace host
