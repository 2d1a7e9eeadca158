#include "host/basic_platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace host {
namespace {

// Live platforms, so that std::exit (from the program's exit handlers) still writes the
// shot and flushes the logs. A plain array: it must outlive every static destructor.
std::array<BasicPlatform*, 8> g_live_platforms{};
bool g_exit_hook_installed = false;
// Platforms are made and destroyed on more than one thread (two programs side by side).
std::mutex g_live_platforms_mutex;

void FinishLivePlatforms() {
  std::lock_guard<std::mutex> lock(g_live_platforms_mutex);
  for (BasicPlatform*& platform : g_live_platforms) {
    if (platform) platform->Finish();
  }
}

void Register(BasicPlatform* platform) {
  std::lock_guard<std::mutex> lock(g_live_platforms_mutex);
  if (!g_exit_hook_installed) {
    std::atexit(FinishLivePlatforms);
    g_exit_hook_installed = true;
  }
  for (BasicPlatform*& slot : g_live_platforms) {
    if (!slot) {
      slot = platform;
      return;
    }
  }
}

void Unregister(BasicPlatform* platform) {
  std::lock_guard<std::mutex> lock(g_live_platforms_mutex);
  for (BasicPlatform*& slot : g_live_platforms) {
    if (slot == platform) slot = nullptr;
  }
}

constexpr size_t kMaxQueuedMouseEvents = 256;

}  // namespace

BasicPlatform::BasicPlatform(const Options& options, bool virtual_clock)
    : options_(options), virtual_clock_(virtual_clock), start_(std::chrono::steady_clock::now()) {
  speaker_log_.Open(options_.speaker_log_path);
  Register(this);
}

BasicPlatform::~BasicPlatform() {
  Finish();
  Unregister(this);
}

void BasicPlatform::LoadScript(bool no_script_is_empty) {
  if (options_.script_path.empty()) {
    if (no_script_is_empty) script_ = Script{};
    return;
  }
  std::ifstream in(options_.script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot read the script %s: %s\n", options_.script_path.c_str(),
                 std::strerror(errno));
    script_ = Script{};
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  script_ = ParseScript(text.str());
  for (const std::string& error : script_->errors) {
    std::fprintf(stderr, "%s: %s\n", options_.script_path.c_str(), error.c_str());
  }
}

uint64_t BasicPlatform::NowMs() {
  if (virtual_clock_) return clock_ms_;
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count());
}

void BasicPlatform::SleepMs(uint32_t ms) {
  if (ms == 0) {
    Pump();
    return;
  }
  slept_since_poll_ = true;
  if (virtual_clock_) {
    clock_ms_ += ms;
    Pump();
  } else {
    RealSleep(ms);
  }
}

void BasicPlatform::RealSleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::optional<PcKey> BasicPlatform::PollKey() {
  Pump();
  const bool slept = slept_since_poll_;
  slept_since_poll_ = false;
  if (keys_.empty()) {
    empty_polls_ = std::min(empty_polls_ + 1, 2);
    // The program waits for input once it finds the keyboard empty and polls again, and
    // has read the mouse changes already given to it (if it reads the mouse at all).
    if (!script_ || closed_ || empty_polls_ < 2) return std::nullopt;
    if (mouse_read_ && !mouse_events_.empty()) {
      // A program that looks at the mouse on its own clock must reach its next look.
      if (virtual_clock_ && !slept) ++clock_ms_;
      return std::nullopt;
    }
    AdvanceScript(slept);
    if (keys_.empty()) return std::nullopt;
  }
  empty_polls_ = 0;
  const PcKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void BasicPlatform::AdvanceScript(bool slept) {
  const std::vector<ScriptStep>& steps = script_->steps;
  for (;;) {
    if (due_ms_ > NowMs()) {
      // A program that polls without sleeping would never see the time pass: the wait
      // is over at once. One that sleeps between polls lives through it.
      if (!virtual_clock_ || slept) return;
      clock_ms_ = due_ms_;
    }
    if (script_pos_ >= steps.size()) {
      Close();
      return;
    }
    const ScriptStep& step = steps[script_pos_++];
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        due_ms_ = NowMs() + step.wait_ms;
        break;
      case ScriptStep::Kind::Shot:
        WriteShot(step.path);
        break;
      case ScriptStep::Kind::Key:
        keys_.push_back(step.key);
        return;
      case ScriptStep::Kind::Mouse:
        ApplyMouseStep(step);
        empty_polls_ = 0;
        return;
    }
  }
}

void BasicPlatform::ApplyMouseStep(const ScriptStep& step) {
  MouseEvent event = mouse_;
  if (step.has_position) {
    event.x = step.x;
    event.y = step.y;
  }
  event.buttons = uint8_t((event.buttons | step.press_buttons) & ~step.release_buttons);
  PushMouse(event);
}

void BasicPlatform::PushMouse(MouseEvent event, bool in_frame) {
  if (in_frame) {
    // Already a pixel of the picture: no need to ask the frame source again.
  } else if (auto frame = CurrentFrame()) {
    event.x = std::clamp(event.x, 0, std::max(frame->width - 1, 0));
    event.y = std::clamp(event.y, 0, std::max(frame->height - 1, 0));
  } else {
    event.x = std::max(event.x, 0);
    event.y = std::max(event.y, 0);
  }
  mouse_ = event;
  // A move after an unread move (no button change) replaces it; a change of the buttons
  // keeps its own place.
  if (!mouse_events_.empty()) {
    const uint8_t before_last =
        mouse_events_.size() > 1 ? mouse_events_[mouse_events_.size() - 2].buttons : read_buttons_;
    const MouseEvent& last = mouse_events_.back();
    if (last.buttons == event.buttons && before_last == event.buttons) {
      mouse_events_.back() = event;
      return;
    }
  }
  if (mouse_events_.size() >= kMaxQueuedMouseEvents) mouse_events_.pop_front();
  mouse_events_.push_back(event);
}

std::optional<MouseEvent> BasicPlatform::PollMouse() {
  Pump();
  mouse_read_ = true;
  if (mouse_events_.empty()) return std::nullopt;
  const MouseEvent event = mouse_events_.front();
  mouse_events_.pop_front();
  read_buttons_ = event.buttons;
  return event;
}

void BasicPlatform::Tone(uint32_t frequency_hz) {
  if (speaker_log_.Change(NowMs(), frequency_hz)) Sound(frequency_hz);
}

std::optional<FrameView> BasicPlatform::CurrentFrame() const {
  if (!frame_source_) return std::nullopt;
  FrameView frame = frame_source_();
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return std::nullopt;
  return frame;
}

void BasicPlatform::WriteShot(const std::string& path) {
  auto frame = CurrentFrame();
  if (!frame) {
    std::fprintf(stderr, "No picture to write to %s (nothing was shown)\n", path.c_str());
    return;
  }
  if (!WritePng(path, *frame)) std::fprintf(stderr, "Cannot write the picture %s\n", path.c_str());
}

void BasicPlatform::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!options_.shot_path.empty()) WriteShot(options_.shot_path);
  speaker_log_.Flush();
}

void BasicPlatform::Close() {
  if (closed_) return;
  closed_ = true;
  Finish();
  if (close_handler_) {
    close_handler_();
    return;  // the handler should have ended the process; if not, the run stays closed
  }
  std::exit(0);
}

}  // namespace host
