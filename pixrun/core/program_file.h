// The command line and the program file: how large the program area is, and reading the
// named program into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pixrun {

// Program area in 16-byte paragraphs: 2,048 without a size argument; else (its first
// character AND 15) times 512, at most 4,096, and 2,112 for a result of 0.
int ProgramAreaParagraphs(const std::vector<std::string>& args);
// Bytes a program may have: paragraphs times 16, minus 1 (a file this long is refused).
inline uint32_t ProgramByteLimit(int paragraphs) {
  return uint32_t(paragraphs) * 16 - 1;
}
// The string work area: 4,096 bytes for a program area below 32,767 bytes, else 8,000.
inline int WorkAreaBytes(uint32_t byte_limit) {
  return byte_limit < 32767 ? 4096 : 8000;
}

enum class LoadStatus { Ok, NotFound, TooLong };

struct LoadedFile {
  LoadStatus status = LoadStatus::NotFound;
  std::vector<uint8_t> bytes;  // at most byte_limit bytes
};

// Reads at most `byte_limit` bytes of `path`, finding the file case-insensitively (the
// program names of the lessons are DOS names). Missing or empty: NotFound; as long as the
// limit or longer: TooLong.
LoadedFile ReadProgramFile(const std::string& path, uint32_t byte_limit);

// Opens `path` as given, or else the one file in its directory whose name matches it
// ignoring case; returns the path that exists, or an empty string.
std::string FindFileIgnoringCase(const std::string& path);

struct StartupResult {
  bool ok = false;
  std::string message;  // "Missing name", "Not found", "Prog too long" when !ok
  uint32_t byte_limit = 0;
  std::string file_name;      // the name with ".PIX", also the first contents of %b
  std::vector<uint8_t> text;  // decoded program text
};

// Steps 1 to 5 of the start: sizes the area, reads and decodes the named program.
StartupResult PrepareProgram(const std::vector<std::string>& args);

}  // namespace pixrun
