// Termination signals for a program in a window: SIGTERM (a desktop logout, kill), SIGHUP
// and SIGINT close the window as its close button does, and the event pump acts on it.
// A program that has not ended a second after the signal is ended by the signal itself,
// so nothing (a display that went away with the signal, a long job) keeps it alive.
// Internal to host/window.
#pragma once

namespace host {

// Installs the handlers (once; later calls do nothing).
void InstallTerminationSignals();
// A termination signal has come since the start.
bool TerminationRequested();

}  // namespace host
