// The browser back end: the frame drawn into the page's canvas, keyboard and mouse from
// the page's events (emscripten's HTML5 API), the speaker through Web Audio, the clock
// from the browser. The program runs as one long call made resumable with ASYNCIFY:
// every sleep, and a busy loop every few milliseconds, hands the browser its turn, so the
// page never freezes and events arrive in between.
//
// The page's side lives in web/page.js (Module.webHost): present, tone, idle, showCursor,
// and the wait for input. The canvas is the element with id "screen". Keys come from the
// page (web_key_down, web_type_text below), which hears them wherever the focus is; the
// mouse from the canvas.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "host/basic_platform.h"
#include "host/frame_convert.h"
#include "host/web/dom_keys.h"
#include "host/window.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCanvas = "#screen";
// A busy program gives the browser its turn this often.
constexpr auto kYieldInterval = std::chrono::milliseconds(12);
// At most one picture per display refresh.
constexpr auto kPresentInterval = std::chrono::microseconds(16000);
// How often a long sleep looks at the page.
constexpr uint32_t kSleepSliceMs = 16;
// After this many waits for input in a row with no input and no new picture (a quarter of
// a second of morv's), a wait lasts at least kQuietWaitMs unless input comes.
constexpr int kQuietWaitsBeforeLongWaits = 25;
constexpr uint32_t kQuietWaitMs = 50;

// clang-format off
EM_JS(void, WebPresent, (const uint8_t* rgba, int width, int height, int aspect_w, int aspect_h), {
  Module.webHost.present(rgba, width, height, aspect_w, aspect_h);
});
EM_JS(void, WebTone, (int frequency_hz), { Module.webHost.tone(frequency_hz); });
EM_JS(void, WebInput, (int input_seq), { Module.webHost.input(input_seq); });
EM_JS(void, WebIdle, (int input_seq), { Module.webHost.idle(input_seq); });
EM_JS(void, WebShowCursor, (int visible), { Module.webHost.showCursor(visible); });
// The page reaches the platform through this pointer (0: gone).
EM_JS(void, WebAttach, (void* platform), { Module.webHost.attach(platform); });
// Input came: a wait for input ends now.
EM_JS(void, WebWake, (), { Module.webHost.wake(); });
// Asleep until input comes or max_ms have passed: no timer of ours runs meanwhile. (The
// sleeps are written as emscripten's own: the runtime is kept alive while one waits, and
// the program's exit in the resumed run ends the page's run as from any other callback.)
EM_JS(void, WebWaitForInput, (int max_ms), {
  Asyncify.handleSleep(wakeUp => {
    runtimeKeepalivePush();
    Module.webHost.waitForInput(max_ms, () => {
      runtimeKeepalivePop();
      callUserCallback(wakeUp);
    });
  });
});
// A turn for the browser without a timer's delay: a message to ourselves is a new task,
// so input, rendering and timers run before it comes back.
EM_JS(void, WebYield, (), {
  Asyncify.handleSleep(wakeUp => {
    runtimeKeepalivePush();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      runtimeKeepalivePop();
      callUserCallback(wakeUp);
    };
    channel.port2.postMessage(0);
  });
});
// clang-format on

// 0xAABBGGRR: the bytes R, G, B, A in memory, as a canvas's ImageData holds them.
std::array<uint32_t, 256> BuildRgbaLookup(std::span<const Rgb> palette) {
  std::array<uint32_t, 256> lookup{};
  lookup.fill(0xFF000000u);
  for (size_t i = 0; i < palette.size() && i < lookup.size(); ++i) {
    lookup[i] = 0xFF000000u | uint32_t(palette[i].b) << 16 | uint32_t(palette[i].g) << 8 |
                uint32_t(palette[i].r);
  }
  return lookup;
}

class WebPlatform : public BasicPlatform {
 public:
  explicit WebPlatform(const Options& options) : BasicPlatform(options, /*virtual_clock=*/false) {
    LoadScript(/*no_script_is_empty=*/false);
    Listen();
    WebAttach(this);
    last_yield_ = Clock::now();
  }
  // The page's events find no platform once it is gone.
  ~WebPlatform() override {
    WebAttach(nullptr);
    Listen(/*on=*/false);
  }
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  std::optional<PcKey> PollKey() override {
    std::optional<PcKey> key = BasicPlatform::PollKey();
    polled_input_seq_ = input_seq_;
    const bool worked = worked_since_poll_;
    worked_since_poll_ = false;
    // A look between the steps of a job (a sample drawn, a lesson's Ctrl-C check) is no
    // wait for input: the count of empty looks starts again.
    if (key || worked) {
      empty_polls_ = 0;
      return key;
    }
    if (empty_polls_ < 2) ++empty_polls_;
    if (empty_polls_ >= 2) NoteWaiting();
    return key;
  }

  // The program waits for input after a look that found the keyboard empty.
  void WaitForInput(uint32_t max_ms) override {
    NoteSleep();
    if (empty_polls_ >= 1) NoteWaiting();
    if (dirty_) PresentNow(Clock::now());
    // A new picture since the last wait, or input since the last look: not at rest.
    if (input_seq_ != polled_input_seq_ || frames_sent_ != frames_at_last_wait_) quiet_waits_ = 0;
    frames_at_last_wait_ = frames_sent_;
    // Input since the last look is the program's at once.
    if (input_seq_ != polled_input_seq_) return;
    // A program that has waited a while with nothing to show is woken by input alone, and
    // otherwise less often than it asks (its short waits are a poll's pace, not a timer a
    // picture needs): a page at rest then costs next to nothing.
    const bool at_rest = quiet_waits_ >= kQuietWaitsBeforeLongWaits;
    WebWaitForInput(int(at_rest ? std::max(max_ms, kQuietWaitMs) : max_ms));
    ++quiet_waits_;
    last_yield_ = Clock::now();
  }

  // A key pressed in the page: true when it is the program's (the page then keeps it from
  // the browser), false for a browser shortcut or a key the PC has no code for.
  bool KeyDown(const DomKey& dom) {
    if (IsBrowserShortcut(dom)) return false;
    const std::optional<PcKey> key = PcKeyFromDom(dom);
    if (!key) return false;
    PushKey(*key);
    NoteInput();
    return true;
  }

  // Text from the page's field for an on-screen keyboard.
  void TypeText(std::string_view utf8) {
    const std::vector<PcKey> keys = PcKeysFromText(utf8);
    for (const PcKey& key : keys) PushKey(key);
    if (!keys.empty()) NoteInput();
  }

  std::optional<MouseEvent> PollMouse() override {
    std::optional<MouseEvent> event = BasicPlatform::PollMouse();
    mouse_polled_ = true;
    if (!event) mouse_read_seq_ = mouse_seq_;
    return event;
  }

  void WorkStep() override {
    worked_since_poll_ = true;
    BasicPlatform::WorkStep();
  }

  void Present() override {
    dirty_ = true;
    Pump();
  }

  void ShowSystemCursor(bool visible) override { WebShowCursor(visible ? 1 : 0); }

  // The end of the run: the last picture is shown, even when it came too soon after the
  // one before to be shown at once. (Not from the destructor: the pages may be gone.)
  void Finish() override {
    if (dirty_ && !finished_) PresentNow(Clock::now());
    finished_ = true;
    BasicPlatform::Finish();
  }

 protected:
  void Pump() override {
    const Clock::time_point now = Clock::now();
    if (dirty_ && now >= next_present_) PresentNow(now);
    if (now - last_yield_ >= kYieldInterval) {
      WebYield();
      last_yield_ = Clock::now();
    }
  }

  void RealSleep(uint32_t ms) override {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (dirty_) PresentNow(Clock::now());
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) break;
      emscripten_sleep(uint32_t(std::min<long long>(left, kSleepSliceMs)));
    }
    last_yield_ = Clock::now();
  }

  void Sound(uint32_t frequency_hz) override { WebTone(int(frequency_hz)); }

 private:
  void Listen(bool on = true);
  void PresentNow(Clock::time_point now);
  // The program found the keyboard empty and is polling again, with every mouse change
  // read: it waits for the user. The page hears of it once per input (it saves the files
  // then; tests send the next key then), so a key sent on it is never one that a flush
  // (before an answer) throws away.
  void NoteWaiting() {
    const bool mouse_read = !mouse_polled_ || mouse_read_seq_ == mouse_seq_;
    if (!mouse_read || idle_seq_ == input_seq_) return;
    idle_seq_ = input_seq_;
    WebIdle(int(idle_seq_));
  }
  void NoteInput() {
    ++input_seq_;
    empty_polls_ = 0;
    quiet_waits_ = 0;
    WebInput(int(input_seq_));
    WebWake();
  }
  void MouseFromCanvas(long target_x, long target_y, uint8_t buttons);

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* event, void* self);

  bool dirty_ = true;
  Clock::time_point next_present_{}, last_yield_{};
  std::vector<uint32_t> rgba_;
  int shown_w_ = 640, shown_h_ = 350;  // the last picture's size, for the mouse

  // Input events taken from the page; mouse changes, and how many of them the program has
  // read (when it reads the mouse at all).
  uint32_t input_seq_ = 0;
  uint32_t mouse_seq_ = 0;
  uint32_t mouse_read_seq_ = 0;
  bool mouse_polled_ = false;
  uint32_t idle_seq_ = ~0u;
  uint32_t polled_input_seq_ = 0;  // input_seq_ at the last look at the keyboard
  int empty_polls_ = 0;            // looks in a row that found no key, no job step between
  bool worked_since_poll_ = false;
  ShownFrame last_shown_;  // a picture that did not change is not sent again
  uint32_t frames_sent_ = 0, frames_at_last_wait_ = 0;
  bool finished_ = false;
  int quiet_waits_ = 0;  // waits for input in a row in which nothing came and nothing changed
};

void WebPlatform::Listen(bool on) {
  void* self = on ? this : nullptr;
  emscripten_set_mousedown_callback(kCanvas, self, true, on ? &OnMouse : nullptr);
  emscripten_set_mousemove_callback(kCanvas, self, true, on ? &OnMouse : nullptr);
  emscripten_set_mouseup_callback(kCanvas, self, true, on ? &OnMouse : nullptr);
  // A button let go outside the canvas is let go all the same.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false,
                                  on ? &OnMouseUpAnywhere : nullptr);
}

void WebPlatform::MouseFromCanvas(long target_x, long target_y, uint8_t buttons) {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  MouseEvent m = mouse_state();
  if (css_w > 0 && css_h > 0) {
    m.x = std::clamp(int(std::floor(double(target_x) * shown_w_ / css_w)), 0, shown_w_ - 1);
    m.y = std::clamp(int(std::floor(double(target_y) * shown_h_ / css_h)), 0, shown_h_ - 1);
  }
  m.buttons = buttons;
  if (m == mouse_state()) return;
  PushMouse(m, /*in_frame=*/true);
  ++mouse_seq_;
  NoteInput();
}

uint8_t ButtonsFromDom(unsigned short dom_buttons) {
  // The DOM's bits are ours: 1 left, 2 right, 4 middle.
  return uint8_t(dom_buttons & (kLeftButton | kRightButton | kMiddleButton));
}

EM_BOOL WebPlatform::OnMouse(int, const EmscriptenMouseEvent* event, void* self_pointer) {
  auto* self = static_cast<WebPlatform*>(self_pointer);
  self->MouseFromCanvas(event->targetX, event->targetY, ButtonsFromDom(event->buttons));
  return EM_TRUE;
}

EM_BOOL WebPlatform::OnMouseUpAnywhere(int, const EmscriptenMouseEvent* event, void* self_pointer) {
  auto* self = static_cast<WebPlatform*>(self_pointer);
  MouseEvent m = self->mouse_state();
  const uint8_t buttons = ButtonsFromDom(event->buttons);
  if (m.buttons == buttons) return EM_FALSE;
  m.buttons = buttons;
  self->PushMouse(m, /*in_frame=*/true);
  ++self->mouse_seq_;
  self->NoteInput();
  return EM_FALSE;
}

void WebPlatform::PresentNow(Clock::time_point now) {
  dirty_ = false;
  next_present_ = now + kPresentInterval;
  const std::optional<FrameView> frame = CurrentFrame();
  if (!frame) return;
  // Programs present after every look at the keyboard: the same picture is not sent again.
  if (last_shown_.Matches(*frame)) return;
  last_shown_.Keep(*frame);
  ++frames_sent_;
  const std::array<uint32_t, 256> lookup = BuildRgbaLookup(frame->palette);
  rgba_.resize(size_t(frame->width) * size_t(frame->height));
  for (int y = 0; y < frame->height; ++y) {
    const uint8_t* src = frame->pixels + size_t(y) * size_t(frame->stride);
    uint32_t* dst = rgba_.data() + size_t(y) * size_t(frame->width);
    for (int x = 0; x < frame->width; ++x) dst[x] = lookup[src[x]];
  }
  shown_w_ = frame->width;
  shown_h_ = frame->height;
  WebPresent(reinterpret_cast<const uint8_t*>(rgba_.data()), frame->width, frame->height,
             frame->aspect_w, frame->aspect_h);
}

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const Options& options) {
  return std::make_unique<WebPlatform>(options);
}

}  // namespace host

// The page's keys (web/page.js). modifiers: 1 Shift, 2 Ctrl, 4 Alt. Returns 1 when the
// program took the key.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_down(void* platform, const char* code, const char* key,
                                                 int modifiers) {
  if (!platform) return 0;
  host::DomKey dom;
  dom.code = code;
  dom.key = key;
  dom.shift = (modifiers & 1) != 0;
  dom.ctrl = (modifiers & 2) != 0;
  dom.alt = (modifiers & 4) != 0;
  return static_cast<host::WebPlatform*>(platform)->KeyDown(dom) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_type_text(void* platform, const char* utf8) {
  if (platform) static_cast<host::WebPlatform*>(platform)->TypeText(utf8);
}
