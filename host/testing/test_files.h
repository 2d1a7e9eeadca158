// Reading what a run left behind: pictures, speaker logs, text files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/png.h"
#include "host/speaker_log.h"

namespace host::testing {

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// The names of the entries of a directory, sorted; empty when it cannot be read.
std::vector<std::string> FileNames(const std::string& dir);

// The palette indices of a PNG written by the host (see host/png.h for the palette too).
std::optional<PngImage> ReadShot(const std::string& path, std::string* error = nullptr);

// A --speaker-log file as (time_ms, frequency_hz) pairs; nullopt when it cannot be read
// or has a malformed line.
std::optional<std::vector<std::pair<uint64_t, uint32_t>>> ReadSpeakerLog(const std::string& path);

}  // namespace host::testing
