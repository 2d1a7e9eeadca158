// The host layer: the one interface both programs use to reach the machine they run on
// (clock, keyboard, mouse, display, speaker). It knows nothing of either program.
//
// Two back ends implement it: a window on SDL2 (host/window) and a headless one that runs
// on a virtual clock and takes its input from a script (see CreateHeadless below for the
// exact rules of a scripted run).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16 colours of an EGA/VGA palette in its default state.
inline constexpr std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// A picture of palette indices, as the program holds it. The host converts it to
// RGB only when it shows it or writes it to a file.
struct FrameView {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int stride = 0;  // bytes from one row to the next
  const uint8_t* pixels = nullptr;
  std::span<const Rgb> palette;
  // Shape of the picture on the monitor, width : height (a PC monitor is 4 : 3 whatever
  // the pixel count, so 640 x 350 pixels are stretched vertically).
  int aspect_w = 4;
  int aspect_h = 3;
};

// Called by the host whenever it needs the current display picture (to present it, or
// for a screenshot). Must be cheap: return a view, do not copy.
using FrameSource = std::function<FrameView()>;

// A key as the PC keyboard BIOS reports it: the ASCII code and the scan code. Extended
// keys (arrows, function keys, Alt combinations) have ascii 0.
struct PcKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool operator==(const PcKey&) const = default;
};

// Mouse buttons as a bit mask.
inline constexpr uint8_t kLeftButton = 1;
inline constexpr uint8_t kRightButton = 2;
inline constexpr uint8_t kMiddleButton = 4;

// A change of the mouse: position in pixels of the current frame (0-based, clamped to the
// frame) and the button state after the change.
struct MouseEvent {
  int x = 0;
  int y = 0;
  uint8_t buttons = 0;
  bool operator==(const MouseEvent&) const = default;
};

enum class Video { Window, Headless, Terminal };
enum class Adapter { Vga, Ega, Hercules };
// What the printer ports report (--lpt-status). A port writes to a file, so it is ready at
// once; the others stand for a real printer: slow (takes each byte only after a wait),
// out of paper, not ready (busy), off line, or one that fails in the middle of a job.
enum class LptStatus { Ready, Slow, PaperOut, NotReady, Error, Offline };

// --scale accepts 0 (fit the desktop) to this.
inline constexpr int kMaxScale = 16;

// Options beginning with "--" belong to the host layer and are taken off the command
// line before the program sees its own arguments.
struct Options {
  Video video = Video::Window;
  bool video_given = false;                 // --video=... was on the command line
  std::string script_path;                  // --script=FILE
  std::string shot_path;                    // --shot=FILE.png, written when the run ends
  std::string text_dump_path;               // --text-dump=FILE (pixrun writes it)
  std::string speaker_log_path;             // --speaker-log=FILE
  std::string lpt_dir;                      // --lpt-dir=DIR, where LPT1.PRN .. LPT3.PRN go
  LptStatus lpt_status = LptStatus::Ready;  // --lpt-status=ready|slow|paper-out|...
  std::optional<uint64_t> seed;             // --seed=N
  bool realtime = false;                    // --realtime: headless on the real clock
  int scale = 0;                            // --scale=N: integer window scale, 0 = fit the desktop
  Adapter adapter = Adapter::Vga;           // --adapter=vga|ega|hercules
  bool monochrome = false;   // --monochrome: the equipment word reports a mono display
  std::string window_title;  // the program's file name (from argv[0]), for the window
  // Any other --name or --name=value, for the program to read itself.
  std::map<std::string, std::string> extra;
};

struct CommandLine {
  Options options;
  std::string program_path;               // argv[0]
  std::vector<std::string> program_args;  // everything that is not a host option, in order
  std::vector<std::string> errors;        // host options with a bad value, one message each
};

// Takes every "--name[=value]" argument as a host option, wherever it stands; a lone "--"
// ends the host options (what follows goes to the program). Unknown names go to
// Options::extra; a known option with a bad or missing value gives a message in errors
// (and keeps its default).
CommandLine ParseCommandLine(int argc, const char* const* argv);

class Platform {
 public:
  virtual ~Platform() = default;

  virtual const Options& options() const = 0;

  // ---- Clock. Headless runs use a virtual clock (unless --realtime): a sleep advances it
  // at once, so waits cost no wall time and every run has the same timings.
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // The idle wait of a program that waits for input: like SleepMs(max_ms), but a back end
  // with real input may end it as soon as a key or mouse change arrives (the window
  // sleeps until then instead of waking every few milliseconds). On a virtual clock, and
  // for back ends whose input comes only when polled, it is SleepMs(max_ms) exactly.
  virtual void WaitForInput(uint32_t max_ms) { SleepMs(max_ms); }

  // ---- Input. Never blocks. Finding the keyboard empty is what tells the host that the
  // program waits for input: only then does a script deliver its next event. So poll
  // only when you want a key (not to drain the host into a buffer of your own ahead of
  // time): every empty poll counts as "waiting for input".
  virtual std::optional<PcKey> PollKey() = 0;
  // A step of a long job that looks at the keyboard between steps (a byte sent, a sample
  // drawn). Takes no time; the next poll is then not a busy wait (see CreateHeadless).
  virtual void WorkStep() {}
  // Next change of the mouse, in the order they happened; empty when nothing changed.
  virtual std::optional<MouseEvent> PollMouse() = 0;
  // Drops keys already waiting (a keyboard-buffer flush). Use this rather than a loop of
  // PollKey until empty: such a loop counts as waiting for input and can take (and throw
  // away) a script's next key.
  virtual void FlushKeys() = 0;

  // ---- Display. The program draws into its own pages; the host pulls the display page
  // through the frame source when it presents a frame (at most at the refresh rate).
  virtual void SetFrameSource(FrameSource source) = 0;
  // The display page changed. Never waits for the screen.
  virtual void Present() = 0;
  // Show or hide the desktop's own pointer over the window (morv draws its own cursor).
  virtual void ShowSystemCursor(bool visible) = 0;

  // ---- Speaker: a square wave of the given frequency, 0 = silent. Every change is also
  // written to the --speaker-log file as "time_ms frequency".
  virtual void Tone(uint32_t frequency_hz) = 0;

  // ---- End of the run. The window was closed, or the script ended: the host writes
  // the --shot picture, then calls the close handler, which ends the run: it ends the
  // process, or (morv, pixrun) tells the program, which then unwinds and returns. Without
  // a handler the host calls std::exit(0) itself. The handler is called once, from inside
  // PollKey (or, in the window, from whichever call pumped the close event); once it
  // returns, the platform stays closed and the script delivers nothing more.
  virtual void SetCloseHandler(std::function<void()> handler) = 0;
  // True once the run has ended that way.
  virtual bool closed() const { return false; }
  // Writes the --shot picture and flushes the logs now. Only the first call does
  // anything; the destructor and an exit hook (std::exit) call it too, and so does the
  // end of the run before the close handler. Call it in your exit handler before the
  // pages the frame source shows are torn down.
  virtual void Finish() = 0;
};

// The headless back end: no display needed.
//
// Clock: virtual, starting at 0; SleepMs advances it at once and nothing else does (but
// see "wait" below). With --realtime: the steady clock from 0 and real sleeps.
//
// Input comes only from the --script file (host/script.h has the line format); without
// one the input is empty. Bad script lines are named on stderr (with their line number)
// and skipped.
//
// The script plays like a patient user: its next step happens only when the program
// waits for input, that is on a PollKey that finds the keyboard empty right after another
// PollKey that found it empty (no key between them) and, when the program reads the mouse
// at all, with every mouse change already read by PollMouse. That poll runs the script
// on: shot lines and comments are done on the way, up to the next key or mouse step,
// which is delivered; a key is returned by that same poll, a mouse change is queued for
// PollMouse. So every step costs the program at least two polls, a program that drains
// the keyboard in a loop gets one key per drain, FlushKeys never throws away a step still
// to come, and SleepMs never delivers anything.
//
// "wait MS": the step after it is due at (the clock when the wait line is reached + MS);
// a wait line is reached on a waiting poll like any other step, i.e. once the program
// has dealt with the previous step and waits again. A waiting poll before the due time
// delivers nothing if the program slept since its previous poll (it lives through the
// wait at its own pace); if it did not sleep (it polls in a busy loop, where the virtual
// clock would stand still for ever) the clock jumps to the due time and the step is
// delivered by that poll. With --realtime the step simply waits for the real clock.
// A WorkStep since the previous poll counts as a sleep here: a long job that polls
// between its steps runs to its end (or to the next key of the script) on a clock that
// stands still, instead of seeing the wait end at once.
// Likewise a waiting poll that finds mouse changes still unread advances the virtual clock
// by 1 ms (unless the program slept), so a program that reads the mouse on its clock
// gets there.
//
// "shot FILE.png" writes the frame source's picture at the moment the step is run
// (relative paths are relative to the current directory).
//
// End of the script: the waiting poll after the last step (after any wait and shot lines
// that follow it) closes the run as a closed window does: the --shot picture is written,
// the speaker log flushed, and the close handler called (std::exit(0) without one).
// Without a script this is the program's first wait for input, so
// "morv --video=headless --shot=x.png" draws its first screen, writes it and ends.
//
// Speaker: no sound; the --speaker-log file gets one line "time_ms frequency" per change
// (the speaker starts off; a repeat of the current frequency is no change; 0 = off).
std::unique_ptr<Platform> CreateHeadless(const Options& options);

// Writes an indexed picture as a PNG file (palette PNG, so the indices survive).
// Returns false and leaves no partial file behind on failure.
bool WritePng(const std::string& path, const FrameView& frame);

// Maps a script key name ("Enter", "Alt-X", "F6", "a") to a PC key.
std::optional<PcKey> KeyFromName(const std::string& name);

}  // namespace host
