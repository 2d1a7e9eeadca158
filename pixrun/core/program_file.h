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

// Where the loader puts a run in conventional memory, in segments: the program's own
// block (8,320 paragraphs: its prefix, code, data segment and stack) at the first free
// segment, and the program area after it, behind the one paragraph DOS keeps in front of
// every block it hands out. Memory above the program area is free for later blocks.
inline constexpr uint16_t kProgramBlockSegment = 0x0800;
inline constexpr uint16_t kProgramBlockParagraphs = 8320;
// The data segment of the run: 64 KB after the prefix and the code.
inline constexpr uint16_t kDataSegment = 0x1000;
inline constexpr uint16_t kProgramAreaSegment = kProgramBlockSegment + kProgramBlockParagraphs + 1;
static_assert(kDataSegment + 0x1000 <= kProgramBlockSegment + kProgramBlockParagraphs);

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
