/*
 * Turns tone changes into text lines and back. The log object remembers the last frequency; a call
 * that brings a different one is formatted and appended to the file, if one is open. The parser
 * accepts the same line shape, so a written log reads back as the same list.
 */
#include "host/speaker_log.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace host {

std::string FormatToneChange(const ToneChange& change) {
  return std::to_string(change.time_ms) + " " + std::to_string(change.frequency_hz) + "\n";
}

std::optional<std::vector<ToneChange>> ParseSpeakerLog(const std::string& text, int* bad_line) {
  std::vector<ToneChange> changes;
  std::string_view rest = text;
  int line_number = 0;
  while (!rest.empty()) {
    ++line_number;
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Without a final newline find gives npos, and the last line takes all that is left.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    ToneChange change;
    const char* p = line.data();
    const char* last = line.data() + line.size();
    auto r1 = std::from_chars(p, last, change.time_ms);
    // from_chars skips no blanks, so "120 440" gives {120, 440}, while a second space or a number
    // too large for its field fails the line.
    bool ok = r1.ec == std::errc() && r1.ptr < last && *r1.ptr == ' ';
    if (ok) {
      auto r2 = std::from_chars(r1.ptr + 1, last, change.frequency_hz);
      ok = r2.ec == std::errc() && r2.ptr == last;
    }
    if (!ok) {
      if (bad_line) *bad_line = line_number;
      return std::nullopt;
    }
    changes.push_back(change);
  }
  return changes;
}

SpeakerLog::~SpeakerLog() {
  if (file_) std::fclose(file_);
}

bool SpeakerLog::Open(const std::string& path) {
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    std::fprintf(stderr, "Cannot write the speaker log %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

bool SpeakerLog::Change(uint64_t time_ms, uint32_t frequency_hz) {
  if (frequency_hz == frequency_hz_) return false;
  // Stored even without an open file, so the return value and frequency_hz() work the same with
  // logging off.
  frequency_hz_ = frequency_hz;
  if (file_) {
    const std::string line = FormatToneChange({time_ms, frequency_hz});
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
  }
  return true;
}

void SpeakerLog::Flush() {
  if (file_) std::fflush(file_);
}

}  // namespace host
