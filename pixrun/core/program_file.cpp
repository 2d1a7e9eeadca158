/*
 * Prepares a program for the start: the second argument sizes the area, the first names the file,
 * which is found, read and decoded. PrepareProgram runs these steps in order and stops at the
 * first failure with a message for the user. The size must come first, since it limits how much is
 * read.
 */
#include "pixrun/core/program_file.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>

#include "pixrun/core/scramble.h"

namespace pixrun {

int ProgramAreaParagraphs(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty()) return 2048;
  // Only the first character counts: "4" is code 52, AND 15 gives 4, so 2,048 paragraphs; "9"
  // gives 4,608, cut to 4,096; "12" counts as 1.
  int paragraphs = (static_cast<unsigned char>(args[1][0]) & 15) * 512;
  if (paragraphs > 4096) paragraphs = 4096;
  if (paragraphs == 0) paragraphs = 2112;
  return paragraphs;
}

std::string FindFileIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path wanted(path);
  // An exact match wins over names that differ in case. The error_code overloads make a missing
  // directory end in an empty result instead of an exception.
  if (fs::is_regular_file(wanted, error)) return path;
  fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::string base = wanted.filename().string();
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (strcasecmp(name.c_str(), base.c_str()) == 0 && it->is_regular_file(error)) {
      return (wanted.has_parent_path() ? dir / name : fs::path(name)).string();
    }
  }
  return "";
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
  // A full buffer counts as too long, even if the file ends right there: with a limit of 32,767
  // the longest program is 32,766 bytes.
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
