// The speaker log: one line "time_ms frequency" per change of the tone (0 = off), written
// with --speaker-log=FILE so tests can check what a run played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ToneChange {
  uint64_t time_ms = 0;
  uint32_t frequency_hz = 0;  // 0 = off
  bool operator==(const ToneChange&) const = default;
};

// "time_ms frequency\n".
std::string FormatToneChange(const ToneChange& change);

// Parses a whole log; nullopt (and the line number in *bad_line) on a malformed line.
std::optional<std::vector<ToneChange>> ParseSpeakerLog(const std::string& text,
                                                       int* bad_line = nullptr);

// Writes the log as the tone changes. The speaker starts off, and a frequency equal to
// the current one is no change, so it is not written. Each line reaches the file at
// once (a run that is killed keeps what it played).
class SpeakerLog {
 public:
  SpeakerLog() = default;
  ~SpeakerLog();
  SpeakerLog(const SpeakerLog&) = delete;
  SpeakerLog& operator=(const SpeakerLog&) = delete;

  // Empty path: no log. Returns false (after a message on stderr) when the file cannot be
  // created; the run goes on without a log.
  bool Open(const std::string& path);
  // Records a change; returns true when it was one.
  bool Change(uint64_t time_ms, uint32_t frequency_hz);
  void Flush();
  uint32_t frequency_hz() const { return frequency_hz_; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t frequency_hz_ = 0;
};

}  // namespace host
