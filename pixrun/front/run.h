// The pixrun program: host options, the back end (window, terminal or headless), the
// emulated machine with its display, the lesson run (lesson_run.h) and the text dump at
// its end. A run also ends when the window or the terminal is closed or the script ends
// (KeyboardBios::Closed), and at a wait for a key once no key can come.
#pragma once

namespace pixrun {

int RunPixrun(int argc, const char* const* argv);

}  // namespace pixrun
