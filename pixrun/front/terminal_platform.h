// The terminal back end (--video=terminal): the text screen drawn in the terminal with
// ANSI colours, keys read raw and without waiting, the real clock. The terminal's own
// settings come back on every way out: normal exit, std::exit, and the signals that end
// a process (the handler restores, then lets the signal do what it would have done).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "host/platform.h"
#include "host/speaker_log.h"
#include "pixrun/front/terminal_keys.h"
#include "pixrun/front/terminal_painter.h"
#include "pixrun/machine/machine.h"

namespace pixrun {

class TerminalPlatform : public host::Platform {
 public:
  // nullptr (after a message on stderr) when the standard input or output is not a
  // terminal.
  static std::unique_ptr<TerminalPlatform> Create(const host::Options& options);
  ~TerminalPlatform() override;

  // The machine whose text screen Present draws.
  void AttachMachine(const Machine* machine) { machine_ = machine; }

  const host::Options& options() const override { return options_; }
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  std::optional<host::PcKey> PollKey() override;
  std::optional<host::MouseEvent> PollMouse() override { return std::nullopt; }
  void FlushKeys() override;
  void SetFrameSource(host::FrameSource source) override { frame_source_ = std::move(source); }
  void Present() override;
  void ShowSystemCursor(bool) override {}
  void Tone(uint32_t frequency_hz) override;
  void SetCloseHandler(std::function<void()> handler) override {
    close_handler_ = std::move(handler);
  }
  void Finish() override;

 private:
  explicit TerminalPlatform(const host::Options& options);
  void ReadInput();
  void ReadTerminalSize();

  host::Options options_;
  const Machine* machine_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  TerminalKeyDecoder decoder_;
  TerminalPainter painter_;
  host::FrameSource frame_source_;
  std::function<void()> close_handler_;
  host::SpeakerLog speaker_log_;
  bool finished_ = false;
};

}  // namespace pixrun
