// The pixrun program around the interpreter: host options, the back end (window, terminal
// or headless), the emulated machine, the run, and the text dump at its end.
//
// The interpreter's entry point, declared by pixrun/core/interpreter.h:
//   int pixrun::RunProgram(Machine& machine, host::Platform& platform,
//                          const std::vector<std::string>& args);
// `args` are the program's own arguments without the host's "--" options and without
// argv[0] (args[0] the lesson name, args[1] the optional size digit); the result is the
// exit code. The interpreter builds its TextScreen on the machine and writes its start-up
// messages to the standard output. It returns when the run ends (also when the keyboard
// input is exhausted: then every key read is Ctrl-C, see Machine::InputExhausted).
#pragma once

namespace pixrun {

int RunPixrun(int argc, const char* const* argv);

}  // namespace pixrun
