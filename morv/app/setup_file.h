// The setup file: one 6-byte SetupRecord, one byte per field, nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "morv/base/setup_record.h"

namespace morv {

inline constexpr size_t kSetupRecordBytes = 6;

std::array<uint8_t, kSetupRecordBytes> EncodeSetupRecord(const SetupRecord& record);
SetupRecord DecodeSetupRecord(const std::array<uint8_t, kSetupRecordBytes>& bytes);

enum class SetupFileResult {
  Read,          // the stored record was read
  Created,       // there was none: the creation values were stored
  CannotCreate,  // "Unable to create "
  CannotRead,    // "Unable to read "
  CannotAccess,  // "Unable to access " (closing failed)
};

// Reads the record from the file, or creates the file with the creation values when it
// cannot be opened. Stored values are taken as they are.
SetupFileResult LoadSetupFile(const std::string& file_name, SetupRecord& record);
// Writes the record, creating or replacing the file. False when it could not.
bool SaveSetupFile(const std::string& file_name, const SetupRecord& record);
// Writes the record over the first six bytes of the existing file (the setup menu's
// save). False when the file is missing, is no plain file or cannot be written; a file
// that cannot be opened for writing is left as it was.
bool UpdateSetupFile(const std::string& file_name, const SetupRecord& record);
// The line printed for a failure; empty for Read and Created.
std::string SetupFileFailureLine(SetupFileResult result, const std::string& file_name);

}  // namespace morv
