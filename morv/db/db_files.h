// Where the database lives and how its files are named, found and written.
//
// File names are created as written (DATA.P01, EXPUE03.P01) and found case-insensitively:
// when the exact name does not exist, a directory entry whose upper-cased name matches is
// used, so a database copied from a DOS disk in lower case still opens.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morv {

// The work directory and the program's base name, shared by morv and morvdb.
struct DbContext {
  std::string work_dir = "./";      // always ends with '/'
  std::string base_name = "MORV.";  // the list file is base_name + "LST"
  bool allow_remove_population1 = false;
};

// A directory as a work directory: "/" appended when missing; "" becomes "./".
std::string AsWorkDir(std::string directory);

std::string ListFileName(const DbContext& ctx);
std::string DataFileName(int population);
std::string VariableFileName(int population);
std::string HistogramFileName(int population);
std::string ExperimentFileName(int population);
std::string BivariateFileName(int population);
std::string ConditionFileName(int experiment, int population);

// The full path of a file of the work directory, resolved case-insensitively (the name
// as written when no entry matches).
std::string PathOf(const DbContext& ctx, const std::string& name);

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
// Creates or replaces a file with the given content. The content goes to a temporary
// file that is renamed over the old one, so an interrupted write never leaves a
// half-written file under the real name.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
// Writes bytes at an offset of an existing file (which is not created).
bool WriteAt(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes);

// Erases every ordinary file of the work directory whose name matches the DOS pattern
// ("*" any run of characters, "?" one character, case ignored).
// Returns false when a matching file could not be erased (the others are still erased).
bool DeleteMatchingFiles(const DbContext& ctx, const std::string& pattern);

}  // namespace morv
