#include "morv/db/db_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "morv/base/numbers.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace fs = std::filesystem;

namespace {

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string Slot(int slot) {
  return TwoDigits(static_cast<uint8_t>(slot));
}

}  // namespace

std::string AsWorkDir(std::string directory) {
  if (directory.empty()) return "./";
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

std::string ListFileName(const DbContext& ctx) {
  return ctx.base_name + "LST";
}
std::string DataFileName(int population) {
  return "DATA.P" + Slot(population);
}
std::string VariableFileName(int population) {
  return "VARIA.P" + Slot(population);
}
std::string HistogramFileName(int population) {
  return "HISTO.P" + Slot(population);
}
std::string ExperimentFileName(int population) {
  return "ExpU.P" + Slot(population);
}
std::string BivariateFileName(int population) {
  return "ExpB.P" + Slot(population);
}
std::string ConditionFileName(int experiment, int population) {
  return "EXPUE" + Slot(experiment) + ".P" + Slot(population);
}

std::string PathOf(const DbContext& ctx, const std::string& name) {
  return ResolveDosPath(ctx.work_dir + name);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  fs::path target(path);
  std::string temp =
      (target.parent_path().empty() ? fs::path(".") : target.parent_path()) / ".morv-write-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fflush(file) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  // mkstemp makes the file private; database files are ordinary files.
  if (ok) chmod(temp.c_str(), 0644 & ~CurrentUmask());
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool WriteAt(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return false;
  bool ok = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fclose(file) == 0) && ok;
  return ok;
}

bool DeleteMatchingFiles(const DbContext& ctx, const std::string& pattern) {
  bool all_erased = true;
  for (const std::string& entry : FindMatchingFiles(ctx.work_dir, pattern)) {
    if (std::remove((ctx.work_dir + entry).c_str()) != 0) all_erased = false;
  }
  return all_erased;
}

}  // namespace morv
