#include "host/window/termination_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace host {
namespace {

constexpr unsigned kGraceSeconds = 1;

// Written only by the signal handlers: the one process-wide state a signal can reach.
volatile std::sig_atomic_t g_termination_signal = 0;

void OnTerminationSignal(int signal_number) {
  if (g_termination_signal != 0) return;
  g_termination_signal = signal_number;
  alarm(kGraceSeconds);
}

// The grace is over: end as the signal would have ended the program without a handler.
void OnGraceOver(int) {
  const int signal_number = g_termination_signal != 0 ? int(g_termination_signal) : SIGTERM;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallTerminationSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) Handle(signal_number, OnTerminationSignal);
  Handle(SIGALRM, OnGraceOver);
}

bool TerminationRequested() {
  return g_termination_signal != 0;
}

}  // namespace host
