/*
 * Converts the setup record to and from its fixed byte layout and moves it through DosFile.
 * Loading falls back to saving default values when the file cannot be opened, and saving and
 * updating share one writer that differs only in open mode. Failures come back as results, which
 * SetupFileFailureLine turns into text.
 */
#include "morv/app/setup_file.h"

#include "morv/dos/dos_files.h"

namespace morv {

std::array<uint8_t, kSetupRecordBytes> EncodeSetupRecord(const SetupRecord& record) {
  // This order is the file layout and must match the indexes in DecodeSetupRecord, or old files
  // load into the wrong fields.
  return {record.music,        record.sounds,        record.printer_type,
          record.printer_port, record.number_format, record.use_mouse};
}

SetupRecord DecodeSetupRecord(const std::array<uint8_t, kSetupRecordBytes>& bytes) {
  SetupRecord record;
  record.music = bytes[0];
  record.sounds = bytes[1];
  record.printer_type = bytes[2];
  record.printer_port = bytes[3];
  record.number_format = bytes[4];
  record.use_mouse = bytes[5];
  return record;
}

namespace {

// Opens the file in `mode` and writes the record at its start.
bool WriteSetupRecord(const std::string& file_name, const SetupRecord& record, DosOpenMode mode) {
  DosFile file;
  if (!file.Open(file_name, mode)) return false;
  const auto bytes = EncodeSetupRecord(record);
  const bool written = file.Write(bytes);
  // Close comes first so that it runs even after a failed write; success needs both.
  return file.Close() && written;
}

}  // namespace

bool SaveSetupFile(const std::string& file_name, const SetupRecord& record) {
  return WriteSetupRecord(file_name, record, DosOpenMode::Create);
}

bool UpdateSetupFile(const std::string& file_name, const SetupRecord& record) {
  return WriteSetupRecord(file_name, record, DosOpenMode::ReadWrite);
}

SetupFileResult LoadSetupFile(const std::string& file_name, SetupRecord& record) {
  DosFile file;
  if (!file.Open(file_name, DosOpenMode::Read)) {
    // The caller's record holds the defaults even when creating the file then fails.
    record = SetupRecord{};  // the creation values
    return SaveSetupFile(file_name, record) ? SetupFileResult::Created
                                            : SetupFileResult::CannotCreate;
  }
  std::array<uint8_t, kSetupRecordBytes> bytes{};
  // Bytes go to a local array first, so a failed read or close leaves the caller's record
  // unchanged.
  if (!file.Read(bytes)) return SetupFileResult::CannotRead;
  if (!file.Close()) return SetupFileResult::CannotAccess;
  record = DecodeSetupRecord(bytes);
  return SetupFileResult::Read;
}

std::string SetupFileFailureLine(SetupFileResult result, const std::string& file_name) {
  switch (result) {
    case SetupFileResult::CannotCreate:
      return "Unable to create " + file_name;
    case SetupFileResult::CannotRead:
      return "Unable to read " + file_name;
    case SetupFileResult::CannotAccess:
      return "Unable to access " + file_name;
    case SetupFileResult::Read:
    case SetupFileResult::Created:
      break;
  }
  return {};
}

}  // namespace morv
