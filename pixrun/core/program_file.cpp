#include "pixrun/core/program_file.h"

#include <dirent.h>
#include <strings.h>

#include <cstdio>

#include "pixrun/core/scramble.h"

namespace pixrun {

int ProgramAreaParagraphs(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty()) return 2048;
  int paragraphs = (static_cast<unsigned char>(args[1][0]) & 15) * 512;
  if (paragraphs > 4096) paragraphs = 4096;
  if (paragraphs == 0) paragraphs = 2112;
  return paragraphs;
}

std::string FindFileIgnoringCase(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return path;
  }
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  if (dir.empty()) dir = "/";
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      if (strcasecmp(entry->d_name, base.c_str()) == 0) {
        found = slash == std::string::npos ? std::string(entry->d_name)
                                           : path.substr(0, slash + 1) + entry->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

LoadedFile ReadProgramFile(const std::string& path, uint32_t byte_limit) {
  LoadedFile result;
  std::string existing = FindFileIgnoringCase(path);
  if (existing.empty()) return result;
  FILE* f = std::fopen(existing.c_str(), "rb");
  if (f == nullptr) return result;
  result.bytes.resize(byte_limit);
  size_t read = std::fread(result.bytes.data(), 1, byte_limit, f);
  std::fclose(f);
  result.bytes.resize(read);
  if (read == 0) return result;
  result.status = read >= byte_limit ? LoadStatus::TooLong : LoadStatus::Ok;
  return result;
}

StartupResult PrepareProgram(const std::vector<std::string>& args) {
  StartupResult result;
  // A memory block of the asked size always exists here, so "RAM too small" never comes.
  result.byte_limit = ProgramByteLimit(ProgramAreaParagraphs(args));
  if (args.empty() || args[0].empty()) {
    result.message = "Missing name";
    return result;
  }
  result.file_name = args[0] + ".PIX";
  LoadedFile file = ReadProgramFile(result.file_name, result.byte_limit);
  if (file.status == LoadStatus::NotFound) {
    result.message = "Not found";
    return result;
  }
  if (file.status == LoadStatus::TooLong) {
    result.message = "Prog too long";
    return result;
  }
  Unscramble(file.bytes);
  result.text = std::move(file.bytes);
  result.ok = true;
  return result;
}

}  // namespace pixrun
