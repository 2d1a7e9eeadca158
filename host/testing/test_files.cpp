/*
 * Loads files and directory listings into plain values that tests can compare. The speaker log
 * reader builds on the text reader and the host's own parser, and the picture reader hands over to
 * the PNG code.
 */
#include "host/testing/test_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fstream>
#include <sstream>

namespace host::testing {

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, which differs from nullopt for one that did not open.
  return text.str();
}

std::optional<PngImage> ReadShot(const std::string& path, std::string* error) {
  return ReadPng(path, error);
}

std::optional<std::vector<std::pair<uint64_t, uint32_t>>> ReadSpeakerLog(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return std::nullopt;
  auto changes = ParseSpeakerLog(*text);
  // A malformed line gives the same nullopt as an unreadable file; an empty log gives an empty
  // list.
  if (!changes) return std::nullopt;
  std::vector<std::pair<uint64_t, uint32_t>> pairs;
  for (const ToneChange& c : *changes) pairs.emplace_back(c.time_ms, c.frequency_hz);
  return pairs;
}

std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace host::testing
