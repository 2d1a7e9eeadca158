// A host platform for machine tests: a clock the test moves, keys the test queues, and a
// record of the tones played.
#pragma once

#include <deque>
#include <vector>

#include "host/platform.h"

namespace pixrun::testing {

// Stands in for a real host so that machine tests run without real time or input. Sleeping adds to
// the clock instead of blocking, polling takes keys from the front of the queue, and presents and
// tones are only recorded. Tests set and read the public fields directly, so the state may change
// between any two machine calls.
class FakePlatform : public host::Platform {
 public:
  FakePlatform() { options_.video = host::Video::Headless; }

  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override { return now_ms; }
  void SleepMs(uint32_t ms) override { now_ms += ms; }
  std::optional<host::PcKey> PollKey() override {
    ++polls;
    if (keys.empty()) {
      // The handler runs on each empty poll, not just the first. Queued keys are therefore
      // delivered before the input is declared ended.
      if (close_when_empty && close_handler_) close_handler_();
      return std::nullopt;
    }
    host::PcKey key = keys.front();
    keys.pop_front();
    return key;
  }
  std::optional<host::MouseEvent> PollMouse() override { return std::nullopt; }
  void FlushKeys() override { keys.clear(); }
  void SetFrameSource(host::FrameSource source) override { frame_source = std::move(source); }
  void Present() override { ++presents; }
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t frequency_hz) override { tones.push_back(frequency_hz); }
  void SetCloseHandler(std::function<void()> handler) override {
    close_handler_ = std::move(handler);
  }
  void Finish() override {}

  host::Options options_;
  uint64_t now_ms = 0;
  std::deque<host::PcKey> keys;
  bool close_when_empty = false;
  int polls = 0;
  int presents = 0;
  std::vector<uint32_t> tones;
  host::FrameSource frame_source;

 private:
  std::function<void()> close_handler_;
};

}  // namespace pixrun::testing
