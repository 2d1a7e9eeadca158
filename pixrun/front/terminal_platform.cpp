#include "pixrun/front/terminal_platform.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace pixrun {
namespace {

// The terminal as it was before we took it over; restored by RestoreTerminal, which may
// run in a signal handler, so it uses only async-signal-safe calls.
struct termios g_saved_termios;
volatile sig_atomic_t g_terminal_taken = 0;
volatile sig_atomic_t g_screen_entered = 0;  // the alternate screen is in use
volatile sig_atomic_t g_resized = 0;

// The lesson's screen stays in the terminal after the run, as DOS leaves it: on the way
// out only the colours and the cursor come back, below the 25 rows.
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";
constexpr char kEnterScreen[] = "\x1b[0m\x1b[2J\x1b[H";

void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(STDOUT_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= size_t(written);
  }
}

void RestoreTerminal() {
  if (!g_terminal_taken) return;
  g_terminal_taken = 0;
  if (g_screen_entered) WriteAll(kLeaveScreen, sizeof kLeaveScreen - 1);
  g_screen_entered = 0;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_termios);
}

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void OnResize(int) {
  g_resized = 1;
}

void InstallRestorers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreTerminal);
  for (int signal_number :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPIPE}) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, nullptr);
}

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Create(const host::Options& options) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "pixrun: --video=terminal needs a terminal on input and output\n");
    return nullptr;
  }
  if (::tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) {
    std::fprintf(stderr, "pixrun: cannot read the terminal settings: %s\n", std::strerror(errno));
    return nullptr;
  }
  InstallRestorers();
  struct termios raw = g_saved_termios;
  // Keys one by one, no echo, Ctrl-C and Ctrl-Z as keys; output processing stays on so
  // start-up messages still end their lines.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | ISTRIP);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    std::fprintf(stderr, "pixrun: cannot set up the terminal: %s\n", std::strerror(errno));
    return nullptr;
  }
  g_terminal_taken = 1;
  return std::unique_ptr<TerminalPlatform>(new TerminalPlatform(options));
}

TerminalPlatform::TerminalPlatform(const host::Options& options)
    : options_(options), start_(std::chrono::steady_clock::now()) {
  speaker_log_.Open(options_.speaker_log_path);
}

TerminalPlatform::~TerminalPlatform() {
  Finish();
  RestoreTerminal();
}

uint64_t TerminalPlatform::NowMs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count());
}

void TerminalPlatform::SleepMs(uint32_t ms) {
  // A lesson waiting for a key draws nothing new: a resize is shown from here.
  if (g_resized && g_screen_entered) Present();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TerminalPlatform::ReadTerminalSize() {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    painter_.SetTerminalSize(size.ws_col, size.ws_row);
  }
}

void TerminalPlatform::ReadInput() {
  char buffer[256];
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return;
    decoder_.Feed(std::string_view(buffer, size_t(got)));
  }
}

std::optional<host::PcKey> TerminalPlatform::PollKey() {
  ReadInput();
  if (auto key = decoder_.Next(false)) return key;
  if (decoder_.Empty()) return std::nullopt;
  // Part of an escape sequence: give the rest a moment to arrive, then decide.
  struct pollfd fd {
    STDIN_FILENO, POLLIN, 0
  };
  ::poll(&fd, 1, 20);
  ReadInput();
  return decoder_.Next(true);
}

void TerminalPlatform::FlushKeys() {
  ReadInput();
  decoder_.Clear();
}

void TerminalPlatform::Present() {
  if (!machine_ || !g_terminal_taken) return;
  // The screen is taken over at the first picture, so messages printed before it (a
  // lesson that is not found) stay readable after the run.
  if (!g_screen_entered) {
    g_screen_entered = 1;
    WriteAll(kEnterScreen, sizeof kEnterScreen - 1);
    ReadTerminalSize();
  }
  if (g_resized) {
    g_resized = 0;
    ReadTerminalSize();
    painter_.Invalidate();
  }
  std::string text = painter_.Paint(*machine_);
  if (!text.empty()) WriteAll(text.data(), text.size());
}

void TerminalPlatform::Tone(uint32_t frequency_hz) {
  // A terminal has no speaker of its own; the log still records what played.
  speaker_log_.Change(NowMs(), frequency_hz);
}

void TerminalPlatform::Finish() {
  if (finished_) return;
  finished_ = true;
  if (g_screen_entered) Present();
  if (!options_.shot_path.empty() && frame_source_) {
    if (!host::WritePng(options_.shot_path, frame_source_())) {
      std::fprintf(stderr, "pixrun: cannot write %s\n", options_.shot_path.c_str());
    }
  }
  speaker_log_.Flush();
}

}  // namespace pixrun
