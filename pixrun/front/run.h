// The pixrun program: host options, the back end (window, terminal or headless), the
// emulated machine with its display, the lesson run (lesson_run.h) and the text dump at
// its end. A run also ends when the keyboard input is exhausted: then every key read is
// Ctrl-C (see Machine::InputExhausted).
#pragma once

namespace pixrun {

int RunPixrun(int argc, const char* const* argv);

}  // namespace pixrun
