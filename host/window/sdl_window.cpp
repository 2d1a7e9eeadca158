// The window back end: the frame in an SDL2 window, keyboard and mouse from SDL events,
// the speaker as a square wave through SDL audio. Presenting happens in the event pump at
// most once per refresh, so no call of the program ever waits for the screen.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/basic_platform.h"
#include "host/frame_convert.h"
#include "host/window.h"
#include "host/window/quiet_alsa.h"
#include "host/window/sdl_keys.h"
#include "host/window/termination_signals.h"
#include "host/window_geometry.h"
// Last: the SDL calls below go through the library loaded at run time.
#include "host/window/sdl_calls.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultWidth = 640;  // before the program shows its first frame
constexpr int kDefaultHeight = 350;
constexpr int kAudioRate = 44100;
constexpr int16_t kAudioAmplitude = 5000;
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr int kTitleBarAllowance = 32;  // pixels the desktop may add above the window
constexpr int kMaxWholeFactor = 8;      // enlarging by more costs texture memory for nothing
// Longest sleep between two looks at the pump: a termination signal is seen this soon.
constexpr int kLongestSleepMs = 100;
// Silence this long closes the sound device.
constexpr auto kAudioRest = std::chrono::seconds(5);

SDL_Rect ToSdl(const PixelRect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

uint8_t ButtonsFromSdl(Uint32 state) {
  uint8_t buttons = 0;
  if (state & SDL_BUTTON_LMASK) buttons |= kLeftButton;
  if (state & SDL_BUTTON_RMASK) buttons |= kRightButton;
  if (state & SDL_BUTTON_MMASK) buttons |= kMiddleButton;
  return buttons;
}

class WindowPlatform;
WindowPlatform* g_window = nullptr;  // for the exit hook

class WindowPlatform : public BasicPlatform {
 public:
  // Call only once SDL's video has been initialised (the platform shuts it down).
  explicit WindowPlatform(const Options& options)
      : BasicPlatform(options, /*virtual_clock=*/false) {}
  ~WindowPlatform() override { Shutdown(); }

  bool Open();
  void Shutdown();
  void StopSound();

  void Present() override {
    dirty_ = true;
    Pump();
  }
  void WaitForInput(uint32_t max_ms) override;
  void ShowSystemCursor(bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

 protected:
  void Pump() override;
  void RealSleep(uint32_t ms) override;
  // The sound device is opened for the first tone, not on the way to the first picture,
  // and closed again after a rest, so a program at rest has no audio thread waking it.
  void Sound(uint32_t frequency_hz) override {
    frequency_hz_.store(frequency_hz, std::memory_order_relaxed);
    if (frequency_hz == 0) return;
    last_tone_ = Clock::now();
    if (!audio_ && !audio_failed_) OpenAudio();
  }

 private:
  void HandleEvent(const SDL_Event& event);
  // Takes what SDL has queued; then the keys know that no more text is on its way.
  void HandleQueuedEvents();
  // Sleeps until `end`, taking window events as they come and presenting when due; with
  // until_input, returns as soon as a key or mouse event has come.
  void WaitUntil(Clock::time_point end, bool until_input);
  void PresentNow();
  bool EnsureTextures(int width, int height, int out_w, int out_h);
  void MouseFromWindow(int window_x, int window_y, uint8_t buttons);
  void OpenAudio();
  static void AudioCallback(void* self, Uint8* stream, int length_bytes);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;    // the frame, 1:1, nearest
  SDL_Texture* upscale_texture_ = nullptr;  // integer multiple, then smoothed to the window
  int frame_w_ = 0, frame_h_ = 0, upscale_x_ = 0, upscale_y_ = 0;
  // The picture's size and monitor shape, for mapping the mouse (before the first frame:
  // the default screen).
  struct FrameShape {
    int width = kDefaultWidth, height = kDefaultHeight, aspect_w = 4, aspect_h = 3;
  };
  FrameShape shown_{0, 0, 4, 3};
  bool dirty_ = true;    // the program presented since the last frame was shown
  bool repaint_ = true;  // the window needs drawing even if the picture did not change
  ShownFrame last_shown_;
  uint64_t input_events_ = 0;  // keys and mouse events taken from SDL so far
  TypedKeys typed_keys_{[this](PcKey key) { PushKey(key); }};
  Clock::time_point next_pump_{}, next_present_{};
  Clock::duration frame_interval_ = std::chrono::microseconds(16667);

  bool video_open_ = true;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_failed_ = false;  // said once; no second try
  Clock::time_point last_tone_{};
  std::atomic<uint32_t> frequency_hz_{0};
  double phase_ = 0;  // audio thread only
};

// At exit only the sound is stopped: the window goes with the process, and asking the
// display now could wait for ever when it is gone (a lost X display exits through here).
void ExitHook() {
  if (g_window) g_window->StopSound();
}

bool WindowPlatform::Open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

  // Window: the picture's width times the scale, at the monitor's 4 : 3; without --scale
  // the largest whole scale that fits the desktop.
  const int base_w = options().adapter == Adapter::Hercules ? 720 : kDefaultWidth;
  const int base_h = base_w * 3 / 4;
  int scale = options().scale;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, base_w, base_h + kTitleBarAllowance};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    scale = LargestWholeScale(usable.w, usable.h, base_w, base_h, kTitleBarAllowance);
  }
  const std::string title = options().window_title.empty() ? "host" : options().window_title;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             base_w * scale, base_h * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  renderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    std::fprintf(stderr, "Cannot draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0) {
    frame_interval_ = std::chrono::microseconds(1000000 / mode.refresh_rate);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  SDL_StartTextInput();  // characters as the user's keyboard layout types them
  LoadScript(/*no_script_is_empty=*/false);
  RestartClock();
  g_window = this;
  static bool hook_installed = false;
  if (!hook_installed) {
    std::atexit(ExitHook);
    hook_installed = true;
  }
  return true;
}

void WindowPlatform::StopSound() {
  if (!audio_) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowPlatform::Shutdown() {
  if (g_window == this) g_window = nullptr;
  StopSound();
  if (upscale_texture_) SDL_DestroyTexture(upscale_texture_);
  if (frame_texture_) SDL_DestroyTexture(frame_texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  upscale_texture_ = frame_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_open_) {
    video_open_ = false;
    SDL_Quit();
  }
}

void WindowPlatform::OpenAudio() {
  // No sound device is no reason to stop: the run goes on silently, and says so once
  // (the sound library's own complaints about every device it tried are not shown).
  QuietAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "No sound device: running without sound\n");
    audio_failed_ = true;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &WindowPlatform::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!audio_) {
    std::fprintf(stderr, "No sound device: running without sound\n");
    audio_failed_ = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowPlatform::AudioCallback(void* self_pointer, Uint8* stream, int length_bytes) {
  auto* self = static_cast<WindowPlatform*>(self_pointer);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int count = length_bytes / int(sizeof(int16_t));
  const uint32_t frequency_hz = self->frequency_hz_.load(std::memory_order_relaxed);
  if (frequency_hz == 0 || frequency_hz >= kAudioRate / 2) {
    std::fill(samples, samples + count, int16_t(0));
    self->phase_ = 0;
    return;
  }
  const double step = double(frequency_hz) / kAudioRate;
  double phase = self->phase_;
  for (int i = 0; i < count; ++i) {
    samples[i] = phase < 0.5 ? kAudioAmplitude : int16_t(-kAudioAmplitude);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
  self->phase_ = phase;
}

void WindowPlatform::Pump() {
  if (!window_) return;
  if (TerminationRequested() && !closed()) Close();
  const Clock::time_point now = Clock::now();
  if (now >= next_pump_) {
    next_pump_ = now + kPumpInterval;
    HandleQueuedEvents();
  }
  if (audio_ && frequency_hz_.load(std::memory_order_relaxed) == 0 &&
      now - last_tone_ >= kAudioRest) {
    StopSound();  // the next tone opens it again
  }
  if (window_ && dirty_ && now >= next_present_) {
    next_present_ = now + frame_interval_;
    dirty_ = false;
    PresentNow();
  }
}

void WindowPlatform::RealSleep(uint32_t ms) {
  WaitUntil(Clock::now() + std::chrono::milliseconds(ms), /*until_input=*/false);
}

void WindowPlatform::WaitForInput(uint32_t max_ms) {
  // Only input that comes during the wait ends it: what is queued already may be what the
  // program does not read (pixrun never reads the mouse), and must not make it spin.
  NoteSleep();
  WaitUntil(Clock::now() + std::chrono::milliseconds(max_ms), /*until_input=*/true);
}

void WindowPlatform::WaitUntil(Clock::time_point end, bool until_input) {
  const uint64_t inputs_before = input_events_;
  for (;;) {
    Pump();
    // A close (the button, a termination signal) is input too: the run must see it now.
    if (!window_ || closed() || (until_input && input_events_ != inputs_before)) return;
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    // Asleep until an event comes, the end, or the moment a frame held back is due (in
    // whole milliseconds, rounded up: one wake-up per wait).
    const Clock::time_point wake = dirty_ ? std::min(end, next_present_) : end;
    const auto wait_ms =
        std::chrono::ceil<std::chrono::milliseconds>(std::max<Clock::duration>(wake - now, {}));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event,
                             int(std::clamp<int64_t>(wait_ms.count(), 1, kLongestSleepMs))) == 1) {
      HandleEvent(event);
      HandleQueuedEvents();
    }
  }
}

void WindowPlatform::HandleQueuedEvents() {
  SDL_Event event;
  while (window_ && SDL_PollEvent(&event)) HandleEvent(event);
  typed_keys_.EndOfEvents();
}

void WindowPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Close();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        dirty_ = repaint_ = true;
      }
      break;
    case SDL_KEYDOWN:
      ++input_events_;
      typed_keys_.KeyDown(KeyPressFromSdl(event.key.keysym));
      break;
    case SDL_TEXTINPUT:
      ++input_events_;
      typed_keys_.Text(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      ++input_events_;
      MouseFromWindow(event.motion.x, event.motion.y, ButtonsFromSdl(event.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      ++input_events_;
      // The state after this event, from the event itself: SDL's current state may
      // already include a later release pumped in the same batch, which would lose a
      // quick click.
      const uint8_t button = ButtonsFromSdl(SDL_BUTTON(event.button.button));
      const uint8_t before = mouse_state().buttons;
      MouseFromWindow(
          event.button.x, event.button.y,
          event.type == SDL_MOUSEBUTTONDOWN ? uint8_t(before | button) : uint8_t(before & ~button));
      break;
    }
    default:
      break;
  }
}

void WindowPlatform::MouseFromWindow(int window_x, int window_y, uint8_t buttons) {
  // Positions are pixels of the picture on view: its shape is kept from the last present
  // (the frame source may compose a whole frame per call, too dear for every move).
  if (shown_.width == 0) {
    const auto frame = CurrentFrame();
    if (frame) shown_ = FrameShape{frame->width, frame->height, frame->aspect_w, frame->aspect_h};
  }
  const FrameShape shape = shown_.width > 0 ? shown_ : FrameShape{};
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  const PixelRect shown = FitRect(window_w, window_h, shape.aspect_w, shape.aspect_h);
  if (shown.w <= 0 || shown.h <= 0) return;
  MouseEvent m;
  WindowToFrame(window_x, window_y, shown, shape.width, shape.height, m.x, m.y);
  m.buttons = buttons;
  if (m == mouse_state()) return;
  PushMouse(m, /*in_frame=*/true);
}

bool WindowPlatform::EnsureTextures(int width, int height, int out_w, int out_h) {
  if (width != frame_w_ || height != frame_h_ || !frame_texture_) {
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frame_texture_) return false;
    SDL_SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
    frame_w_ = width;
    frame_h_ = height;
    upscale_x_ = upscale_y_ = 0;
  }
  // Sharp scaling: whole pixels first (nearest), then a smooth last step to the window.
  // Each direction has its own multiple (the 4 : 3 stretch makes them differ), so a
  // whole-number scale across (--scale=N) stays exact with no smoothing across.
  const WholeFactors factors = SharpScaleFactors(width, height, out_w, out_h, kMaxWholeFactor);
  const int factor_x = factors.x, factor_y = factors.y;
  if (factor_x != upscale_x_ || factor_y != upscale_y_) {
    if (upscale_texture_) SDL_DestroyTexture(upscale_texture_);
    upscale_texture_ = nullptr;
    upscale_x_ = factor_x;
    upscale_y_ = factor_y;
    if (factor_x > 1 || factor_y > 1) {
      upscale_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                            width * factor_x, height * factor_y);
      if (upscale_texture_) SDL_SetTextureScaleMode(upscale_texture_, SDL_ScaleModeLinear);
    }
  }
  return true;
}

void WindowPlatform::PresentNow() {
  const std::optional<FrameView> frame = CurrentFrame();
  // Programs present after every look at the keyboard: an unchanged picture is not drawn
  // again, so a program that waits costs (almost) nothing.
  if (frame && !repaint_ && last_shown_.Matches(*frame)) return;
  repaint_ = false;
  if (frame) {
    last_shown_.Keep(*frame);
  } else {
    last_shown_.Forget();
  }
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (frame) {
    shown_ = FrameShape{frame->width, frame->height, frame->aspect_w, frame->aspect_h};
    const SDL_Rect dest = ToSdl(FitRect(out_w, out_h, frame->aspect_w, frame->aspect_h));
    if (EnsureTextures(frame->width, frame->height, dest.w, dest.h)) {
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(frame_texture_, nullptr, &pixels, &pitch) == 0) {
        ConvertFrameToRgb(*frame, BuildRgbLookup(frame->palette), static_cast<uint32_t*>(pixels),
                          pitch / 4);
        SDL_UnlockTexture(frame_texture_);
      }
      SDL_Texture* shown = frame_texture_;
      if (upscale_texture_ && SDL_SetRenderTarget(renderer_, upscale_texture_) == 0) {
        SDL_RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        shown = upscale_texture_;
      }
      SDL_RenderCopy(renderer_, shown, nullptr, &dest);
    }
  }
  SDL_RenderPresent(renderer_);
}

// Is there a screen to show a window on? SDL would otherwise settle for its invisible
// "offscreen" driver and the run would wait for a user who cannot see it. A driver the
// user names in SDL_VIDEODRIVER (tests use "dummy") is taken as asked.
bool OpenVideo() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool driver_asked = asked != nullptr && *asked != '\0';
  if (!driver_asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  if (!LoadSdl()) return false;
  // Our own handlers (termination_signals.h) instead of SDL's, which only queue a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallTerminationSignals();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (!driver_asked && (name == "offscreen" || name == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const Options& options) {
  if (!OpenVideo()) return nullptr;  // no display
  auto platform = std::make_unique<WindowPlatform>(options);
  if (!platform->Open()) {
    platform->Abandon();
    return nullptr;
  }
  return platform;
}

}  // namespace host
