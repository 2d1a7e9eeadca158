#include "pixrun/core/disk_files.h"

#include <cstdio>
#include <utility>

#include "pixrun/core/devices/lesson_names.h"
#include "pixrun/core/statement_context.h"
#include "pixrun/values/functions.h"

namespace pixrun {
namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kBackspace = 8;

// A file on the disk, open for reading and writing in binary.
class DiskDataFile : public DataFile {
 public:
  explicit DiskDataFile(FilePtr file) : owned_(std::move(file)), file_(owned_.get()) {}

  bool Seek(uint32_t position) override {
    return std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
  }
  size_t Read(std::span<uint8_t> bytes) override {
    // A read after a write needs a positioning call in between (C streams).
    std::fseek(file_, 0, SEEK_CUR);
    return std::fread(bytes.data(), 1, bytes.size(), file_);
  }
  size_t Write(std::span<const uint8_t> bytes) override {
    std::fseek(file_, 0, SEEK_CUR);
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    return written;
  }

 private:
  FilePtr owned_;
  std::FILE* file_;
};

class PrinterDataFile : public DataFile {
 public:
  PrinterDataFile(Printer& printer, int port) : printer_(printer), port_(port) {}
  size_t Write(std::span<const uint8_t> bytes) override {
    size_t taken = 0;
    for (uint8_t byte : bytes) {
      if (!printer_.Print(port_, byte)) break;
      ++taken;
    }
    return taken;
  }

 private:
  Printer& printer_;
  int port_;
};

// The console: writes go through the write-character routine (CR LF is one new line),
// a read takes one typed line, shown as it is typed, and gives it with CR LF. Ctrl-C (or a
// closed window) ends the run there, as it ends an answer.
class ConsoleDataFile : public DataFile {
 public:
  ConsoleDataFile(TextOutput& text, Keys& keys) : text_(text), keys_(keys) {}
  size_t Write(std::span<const uint8_t> bytes) override {
    for (uint8_t byte : bytes) {
      if (byte != kLineFeed) text_.WriteChar(byte, false);
    }
    return bytes.size();
  }
  size_t Read(std::span<uint8_t> bytes) override {
    size_t typed = 0;
    for (;;) {
      int key = keys_.ReadKey();
      if (key == kCtrlC) throw RunEnded{};
      if (key == kEnter) break;
      if (key == kBackspace) {
        if (typed > 0) {
          --typed;
          for (uint8_t c : {kBackspace, uint8_t(' '), kBackspace}) text_.WriteChar(c, false);
        }
        continue;
      }
      if (key < 32 || key > 255 || typed >= bytes.size()) continue;
      bytes[typed++] = static_cast<uint8_t>(key);
      text_.WriteChar(static_cast<uint8_t>(key), false);
    }
    text_.WriteChar(kEnter, false);
    for (uint8_t c : {kEnter, kLineFeed}) {
      if (typed < bytes.size()) bytes[typed++] = c;
    }
    return typed;
  }

 private:
  TextOutput& text_;
  Keys& keys_;
};

// nul:, and the serial port with nothing attached.
class NullDataFile : public DataFile {};

}  // namespace

std::optional<std::vector<uint8_t>> DiskFiles::ReadLessonFile(const std::string& file_name,
                                                              size_t max_bytes) {
  LessonName name = ParseLessonName(file_name);
  if (name.kind != LessonName::Kind::File) return std::nullopt;
  return folder_.Read(name.parts, max_bytes);
}

bool DiskFiles::AppendRecord(const std::string& file_name, std::optional<std::string_view> line) {
  LessonName name = ParseLessonName(file_name);
  if (name.kind == LessonName::Kind::Refused) return false;
  if (name.kind == LessonName::Kind::Device) {
    std::unique_ptr<DataFile> device = OpenDataFile(file_name);
    if (line) {
      device->Write({reinterpret_cast<const uint8_t*>(line->data()), line->size()});
      const uint8_t end[] = {kEnter, kLineFeed};
      device->Write(end);
    }
    return true;
  }
  FilePtr file = folder_.Open(name.parts, LessonAccess::Append);
  if (!file) return false;
  if (line) {
    std::fwrite(line->data(), 1, line->size(), file.get());
    std::fwrite("\r\n", 1, 2, file.get());
  }
  return true;
}

long DiskFiles::FileSize(const std::string& file_name) {
  LessonName name = ParseLessonName(file_name);
  if (name.kind != LessonName::Kind::File) return -1;
  return folder_.Size(name.parts);
}

std::unique_ptr<DataFile> DiskFiles::OpenDataFile(const std::string& file_name) {
  LessonName name = ParseLessonName(file_name);
  switch (name.kind) {
    case LessonName::Kind::Refused:
      return nullptr;
    case LessonName::Kind::Device:
      switch (name.device) {
        case DeviceKind::Printer:
          return std::make_unique<PrinterDataFile>(printer_, name.printer_port);
        case DeviceKind::Console:
          return std::make_unique<ConsoleDataFile>(text_, keys_);
        case DeviceKind::Serial:
        case DeviceKind::Null:
          return std::make_unique<NullDataFile>();
      }
      return nullptr;
    case LessonName::Kind::File:
      break;
  }
  // Only plain files: a directory cannot be read as data, and a pipe would wait for its
  // other end.
  FilePtr file = folder_.Open(name.parts, LessonAccess::ReadWrite);
  if (!file) return nullptr;
  return std::make_unique<DiskDataFile>(std::move(file));
}

}  // namespace pixrun
