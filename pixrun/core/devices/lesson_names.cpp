/*
 * Turns the text a lesson gives as a name into a device, a file below a base directory, or a
 * refusal. ParseLessonName decides from the text alone, trying the device table before it splits
 * the name into folder parts. ResolveLessonName starts from that result and, for files only, walks
 * the parts down the disk to build a path in the spelling found there. Both start from a result
 * that is already Refused, so an early return is a refusal.
 */
#include "pixrun/core/devices/lesson_names.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace pixrun {
namespace {

struct DeviceEntry {
  const char* name;
  DeviceKind kind;
  int printer_port;
  bool needs_colon;  // a name DOS knows only with its colon
};

// Names stand in lower case without their colon. The size must match the rows: a row too few would
// leave an entry with a null name, which the comparison cannot read.
constexpr std::array<DeviceEntry, 17> kDevices = {{
    {"con", DeviceKind::Console, 1, false},
    {"prn", DeviceKind::Printer, 1, false},
    {"lst", DeviceKind::Printer, 1, true},
    {"lpt", DeviceKind::Printer, 1, true},
    {"lpt1", DeviceKind::Printer, 1, false},
    {"lpt2", DeviceKind::Printer, 2, false},
    {"lpt3", DeviceKind::Printer, 3, false},
    {"aux", DeviceKind::Serial, 1, false},
    {"com", DeviceKind::Serial, 1, true},
    {"com1", DeviceKind::Serial, 1, false},
    {"com2", DeviceKind::Serial, 1, false},
    {"com3", DeviceKind::Serial, 1, false},
    {"com4", DeviceKind::Serial, 1, false},
    {"rdr", DeviceKind::Serial, 1, true},
    {"pun", DeviceKind::Serial, 1, true},
    {"nul", DeviceKind::Null, 1, false},
    {"null", DeviceKind::Null, 1, true},
}};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One final colon is taken off before the search, so "LPT1:" finds lpt1, while plain "lst" finds
// nothing and goes on to be read as a file name.
std::optional<DeviceEntry> DeviceNamed(std::string_view name) {
  bool colon = !name.empty() && name.back() == ':';
  if (colon) name.remove_suffix(1);
  for (const DeviceEntry& entry : kDevices) {
    if (SameWithoutCase(name, entry.name) && (colon || !entry.needs_colon)) return entry;
  }
  return std::nullopt;
}

std::string_view Trimmed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The parts between separators, without empty and "." parts; nullopt for a ".." part.
std::optional<std::vector<std::string>> PartsOf(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  auto end_part = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!end_part()) return std::nullopt;
    } else {
      part += c;
    }
  }
  // The last part has no separator after it, so it is closed here; for "a/" this part is empty and
  // is dropped.
  if (!end_part()) return std::nullopt;
  return parts;
}

// The entry of `directory` spelled like `part` without case: the exact spelling when it
// exists, else the first such name in byte order; nullopt when there is none.
std::optional<std::string> FindWithoutCase(const std::string& directory, const std::string& part) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  if (fs::exists(dir / part, error)) return part;
  std::optional<std::string> found;
  // With the error code, a directory that cannot be read ends the loop instead of throwing.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string candidate = it->path().filename().string();
    // Directory order is unspecified, so the smallest match is kept: of "Readme" and "README",
    // "README" wins.
    if (SameWithoutCase(candidate, part) && (!found || candidate < *found)) found = candidate;
  }
  return found;
}

}  // namespace

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

LessonName ParseLessonName(std::string_view name) {
  LessonName result;
  name = Trimmed(name);
  if (name.empty()) return result;
  if (std::optional<DeviceEntry> device = DeviceNamed(name)) {
    result.kind = LessonName::Kind::Device;
    result.device = device->kind;
    result.printer_port = device->printer_port;
    return result;
  }
  // Must follow the device search, or "prn:" would be refused here.
  if (name.find(':') != std::string_view::npos) return result;
  if (name.front() == '/' || name.front() == '\\') return result;
  std::optional<std::vector<std::string>> parts = PartsOf(name);
  // A name such as "." leaves no parts and is refused, so a File result has at least one.
  if (!parts || parts->empty()) return result;
  result.kind = LessonName::Kind::File;
  result.parts = std::move(*parts);
  return result;
}

LessonName ResolveLessonName(std::string_view name, const std::string& base_dir) {
  LessonName result = ParseLessonName(name);
  if (result.kind != LessonName::Kind::File) return result;
  std::string path = base_dir;
  bool found_all = true;
  for (const std::string& part : result.parts) {
    // After the first part not found, the rest are kept as written: with only folder "data"
    // present, "DATA\New.txt" gives "data/New.txt".
    std::optional<std::string> found = found_all ? FindWithoutCase(path, part) : std::nullopt;
    found_all = found_all && found.has_value();
    path += found ? *found : part;
    path += '/';
  }
  path.pop_back();
  std::error_code error;
  // A folder of that name does not count as existing.
  result.exists = found_all && std::filesystem::is_regular_file(path, error);
  result.path = std::move(path);
  return result;
}

}  // namespace pixrun
