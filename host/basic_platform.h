// What both back ends share: the clock, the key and mouse queues, the script player, the
// speaker log, screenshots and the end of the run. A back end adds its display, its
// sound and its own events (window) on top. Internal to host/.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "host/platform.h"
#include "host/script.h"
#include "host/speaker_log.h"

namespace host {

class BasicPlatform : public Platform {
 public:
  // virtual_clock: time stands still except for sleeps (and the script's waits); otherwise
  // the steady clock, from 0 at construction.
  BasicPlatform(const Options& options, bool virtual_clock);
  ~BasicPlatform() override;
  BasicPlatform(const BasicPlatform&) = delete;
  BasicPlatform& operator=(const BasicPlatform&) = delete;

  const Options& options() const override { return options_; }
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  std::optional<PcKey> PollKey() override;
  void WorkStep() override { slept_since_poll_ = true; }
  std::optional<MouseEvent> PollMouse() override;
  void FlushKeys() override { keys_.clear(); }
  void SetFrameSource(FrameSource source) override { frame_source_ = std::move(source); }
  void Present() override { Pump(); }
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t frequency_hz) override;
  void SetCloseHandler(std::function<void()> handler) override {
    close_handler_ = std::move(handler);
  }
  void Finish() override;
  // A back end that failed to start: it ends without writing anything.
  void Abandon() { finished_ = closed_ = true; }

 protected:
  // Reads --script (a message on stderr when it cannot be read: the script is then empty).
  // With no_script_is_empty, a run without --script gets an empty script (it ends at the
  // first wait for input); otherwise it has none and never ends by itself.
  void LoadScript(bool no_script_is_empty);

  // The back end's own work: window events, presenting when due. Called by the polls,
  // Present and (in slices) the real sleeps.
  virtual void Pump() {}
  // A real sleep; the window pumps its events meanwhile.
  virtual void RealSleep(uint32_t ms);
  // The speaker changed to this frequency (0 = off).
  virtual void Sound(uint32_t /*frequency_hz*/) {}

  // A back end's own sleep (not through SleepMs) counts as sleeping between two polls.
  void NoteSleep() { slept_since_poll_ = true; }

  // The real clock counts from now (a window takes a while to open).
  void RestartClock() { start_ = std::chrono::steady_clock::now(); }

  // Queues a typed key; beyond kMaxQueuedKeys the key is lost, as in a full BIOS buffer.
  void PushKey(PcKey key) {
    if (keys_.size() < kMaxQueuedKeys) keys_.push_back(key);
  }
  static constexpr size_t kMaxQueuedKeys = 64;
  // Queues a mouse change (position clamped to the frame, unless the caller has already
  // put it inside the picture). Moves that nobody has read yet are merged, so an unread
  // queue stays short.
  void PushMouse(MouseEvent event, bool in_frame = false);
  const MouseEvent& mouse_state() const { return mouse_; }

  // The window was closed or the script ended: writes the shot, then calls the close
  // handler (or std::exit(0)). Only the first call does anything.
  void Close();
  bool closed() const override { return closed_; }

  // The frame source's picture, or nullopt when there is none.
  std::optional<FrameView> CurrentFrame() const;
  void WriteShot(const std::string& path);

 private:
  void AdvanceScript(bool slept);
  void ApplyMouseStep(const ScriptStep& step);

  Options options_;
  bool virtual_clock_;
  uint64_t clock_ms_ = 0;
  std::chrono::steady_clock::time_point start_;

  std::deque<PcKey> keys_;
  std::deque<MouseEvent> mouse_events_;
  MouseEvent mouse_;
  bool mouse_read_ = false;   // the program has polled the mouse at least once
  uint8_t read_buttons_ = 0;  // the buttons of the last change the program read

  std::optional<Script> script_;
  size_t script_pos_ = 0;
  uint64_t due_ms_ = 0;  // the next step waits until then
  int empty_polls_ = 0;  // PollKey calls in a row that found no key (capped at 2)
  bool slept_since_poll_ = false;

  FrameSource frame_source_;
  SpeakerLog speaker_log_;
  std::function<void()> close_handler_;
  bool closed_ = false;
  bool finished_ = false;
};

}  // namespace host
