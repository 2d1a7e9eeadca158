#include "tools/lptview/job_reader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace lptview {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

// Epson heads: 120 dots per inch across in ESC "L" graphics, 72 down. A text character
// at 10 per inch is 12 dots wide; tab stops every 8 characters.
constexpr int kEpsonCharDots = 12;
constexpr int kEpsonTabDots = 8 * kEpsonCharDots;
constexpr int kEpsonDefaultLineDots = 12;  // 1/6 inch

// Far beyond any page: a position moved past it stays there, so no count of line feeds or
// characters wraps it round, and whatever is printed there is refused.
constexpr int kBeyondAnyPage = 1 << 24;

int Advanced(int position, int by) {
  return std::min(position + by, kBeyondAnyPage);
}

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

std::string Printable(uint8_t byte) {
  if (byte > 32 && byte < 127) return std::string("\"") + static_cast<char>(byte) + "\"";
  return Hex(byte);
}

// Bytes that may stand between commands: text, and the carriage controls.
bool IsTextOrCarriage(uint8_t byte) {
  return (byte >= 32 && byte != 127) || byte == kTab || byte == kLineFeed ||
         byte == kCarriageReturn || byte == kFormFeed;
}

// The dots of a page as it is being printed; grows as graphics land on it.
class Canvas {
 public:
  explicit Canvas(PageLimit limit) : limit_(limit) {}
  // False when the dot lies beyond the largest page of the printer.
  bool Fits(int x, int y) const {
    return x >= 0 && y >= 0 && x < limit_.width && y < limit_.height;
  }
  // Why a page does not fit, for the error.
  std::string Refusal(JobKind kind) const {
    return std::string("a page larger than any ") + JobKindName(kind) + " printer's (" +
           std::to_string(limit_.width) + " x " + std::to_string(limit_.height) + " dots, " +
           limit_.size + ")";
  }
  int height_limit() const { return limit_.height; }
  void Set(int x, int y) {
    if (static_cast<size_t>(y) >= rows_.size()) rows_.resize(static_cast<size_t>(y) + 1);
    std::vector<uint8_t>& row = rows_[static_cast<size_t>(y)];
    if (static_cast<size_t>(x) >= row.size()) row.resize(static_cast<size_t>(x) + 1, 0);
    row[static_cast<size_t>(x)] = 1;
  }
  // Graphics that cover dots up to (but not including) this column and row, black or not.
  void Cover(int width, int height) {
    width_ = std::max(width_, width);
    height_ = std::max(height_, height);
  }
  bool empty() const { return width_ == 0 || height_ == 0; }
  void Into(Page& page) const {
    page.width = width_;
    page.height = height_;
    page.dots.assign(static_cast<size_t>(width_) * height_, 0);
    for (size_t y = 0; y < rows_.size() && y < static_cast<size_t>(height_); ++y) {
      std::copy(rows_[y].begin(), rows_[y].begin() + std::min<size_t>(rows_[y].size(), width_),
                page.dots.begin() + static_cast<std::ptrdiff_t>(y * width_));
    }
  }

 private:
  PageLimit limit_;
  std::vector<std::vector<uint8_t>> rows_;
  int width_ = 0;
  int height_ = 0;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  JobReading Read(const std::function<bool(Page&)>& take) {
    JobReading reading;
    int pages = 0;
    if (bytes_.empty()) error_ = "the file is empty";
    while (pos_ < bytes_.size() && error_.empty()) {
      const std::optional<JobKind> kind = KindAhead();
      if (!kind) {
        if (pages == 0) error_ = "it holds no printer commands";
        break;
      }
      Canvas canvas(LargestPage(*kind));
      Page page;
      page.kind = *kind;
      page.ended =
          *kind == JobKind::kEpson ? ReadEpsonPage(canvas) : ReadLaserJetPage(canvas, *kind);
      if (!error_.empty()) break;
      if (!page.ended) pos_ = bytes_.size();  // the bytes stop inside this page
      if (canvas.empty()) continue;           // a page without graphics shows nothing
      canvas.Into(page);
      ++pages;
      if (!take(page)) return reading;
    }
    if (error_.empty() && pages == 0) error_ = "it prints no graphics";
    if (!error_.empty()) {
      reading.error = too_large_ ? error_ : "not an Epson or LaserJet print job: " + error_;
    }
    return reading;
  }

 private:
  // The kind of the job that starts here, from its first command; none without one.
  std::optional<JobKind> KindAhead() const {
    for (size_t at = pos_; at + 1 < bytes_.size(); ++at) {
      if (bytes_[at] != kEsc) continue;
      const uint8_t next = bytes_[at + 1];
      // LaserJet commands are ESC E or ESC with a group sign ('*', '&', '(' ...).
      if (next == 'E' || (next >= 33 && next <= 47)) return JobKind::kLaserJet;
      return JobKind::kEpson;
    }
    return std::nullopt;
  }

  void Unexpected() { error_ = "unexpected byte " + Hex(bytes_[pos_]) + At(pos_); }
  static std::string At(size_t offset) { return " at offset " + std::to_string(offset); }
  size_t Left() const { return bytes_.size() - pos_; }

  // Returns whether the page ended (form feed) before the bytes did.
  bool ReadEpsonPage(Canvas& canvas) {
    int x = 0;
    int line_top = 0;
    int line_dots = kEpsonDefaultLineDots;
    while (pos_ < bytes_.size()) {
      const uint8_t byte = bytes_[pos_];
      if (byte == kEsc) {
        if (Left() < 2) return false;
        const uint8_t command = bytes_[pos_ + 1];
        switch (command) {
          case '@':  // reset
            line_dots = kEpsonDefaultLineDots;
            x = 0;
            pos_ += 2;
            break;
          case '0':  // 1/8 inch
          case '1':  // 7/72 inch
          case '2':  // 1/6 inch
            line_dots = command == '0' ? 9 : command == '1' ? 7 : 12;
            pos_ += 2;
            break;
          case '3':  // n/216 inch
          case 'A':  // n/72 inch
            if (Left() < 3) return false;
            line_dots = command == '3' ? (bytes_[pos_ + 2] + 1) / 3 : bytes_[pos_ + 2];
            pos_ += 3;
            break;
          case 'K':  // 8-dot graphics, one byte a column, top dot in bit 80h
          case 'L':
          case 'Y':
          case 'Z': {
            if (Left() < 4) return false;
            const int columns = bytes_[pos_ + 2] + 256 * bytes_[pos_ + 3];
            // A band of no columns covers nothing, but the page still reaches its place.
            if (!canvas.Fits(std::max(x + columns, 1) - 1, line_top + 7)) {
              error_ = canvas.Refusal(JobKind::kEpson) + At(pos_);
              too_large_ = true;
              return false;
            }
            pos_ += 4;
            const size_t given = std::min<size_t>(static_cast<size_t>(columns), Left());
            for (size_t i = 0; i < given; ++i) {
              const uint8_t column = bytes_[pos_ + i];
              for (int j = 0; j < 8; ++j) {
                if (column & (0x80 >> j)) canvas.Set(x + static_cast<int>(i), line_top + j);
              }
            }
            canvas.Cover(x + static_cast<int>(given), line_top + 8);
            pos_ += given;
            x += columns;
            if (given < static_cast<size_t>(columns)) return false;
            break;
          }
          default:
            error_ = "unknown Epson command ESC " + Printable(command) + At(pos_);
            return false;
        }
      } else if (byte == kFormFeed) {
        ++pos_;
        return true;
      } else if (byte == kLineFeed) {  // to the next line and its left margin
        line_top = Advanced(line_top, line_dots);
        x = 0;
        ++pos_;
      } else if (byte == kCarriageReturn) {
        x = 0;
        ++pos_;
      } else if (byte == kTab) {
        x = Advanced(x / kEpsonTabDots * kEpsonTabDots, kEpsonTabDots);
        ++pos_;
      } else if (IsTextOrCarriage(byte)) {
        x = Advanced(x, kEpsonCharDots);
        ++pos_;
      } else {
        Unexpected();
        return false;
      }
    }
    return false;
  }

  // Returns whether the page was ejected (ESC "&l0H" or a form feed) before the bytes ended.
  bool ReadLaserJetPage(Canvas& canvas, JobKind kind) {
    int row = 0;
    while (pos_ < bytes_.size()) {
      const uint8_t byte = bytes_[pos_];
      if (byte == kFormFeed) {
        ++pos_;
        if (!canvas.empty()) return true;
      } else if (byte == kEsc) {
        if (Left() < 2) return false;
        const uint8_t sign = bytes_[pos_ + 1];
        if (sign == 'E') {  // reset: a page in progress is ejected
          pos_ += 2;
          if (!canvas.empty()) return true;
          row = 0;
          continue;
        }
        bool eject = false;
        if (!ReadParameterisedCommand(canvas, kind, row, eject)) return false;
        if (eject && !canvas.empty()) return true;
      } else if (IsTextOrCarriage(byte)) {
        ++pos_;
      } else {
        Unexpected();
        return false;
      }
    }
    return false;
  }

  // ESC, a sign ('*', '&' ...), a group letter, then values each closed by a parameter
  // letter: lower case goes on with the same group, upper case ends the command. A "W"
  // parameter is followed by that many bytes of data. False on a bad command or one that
  // the bytes cut short (error_ tells which).
  bool ReadParameterisedCommand(Canvas& canvas, JobKind kind, int& row, bool& eject) {
    const size_t start = pos_;
    const uint8_t sign = bytes_[pos_ + 1];
    if (sign < 33 || sign > 47 || Left() < 3 || bytes_[pos_ + 2] < 96 || bytes_[pos_ + 2] > 126) {
      if (Left() >= 3) error_ = "unknown LaserJet command ESC " + Printable(sign) + At(start);
      return false;
    }
    const uint8_t group = bytes_[pos_ + 2];
    pos_ += 3;
    for (;;) {
      long value = 0;
      if (pos_ < bytes_.size() && (bytes_[pos_] == '+' || bytes_[pos_] == '-')) ++pos_;
      while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9') {
        value = std::min<long>(value * 10 + (bytes_[pos_] - '0'), 1L << 30);
        ++pos_;
      }
      if (pos_ < bytes_.size() && bytes_[pos_] == '.') {
        ++pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9') ++pos_;
      }
      if (pos_ >= bytes_.size()) return false;
      const uint8_t letter = bytes_[pos_];
      const bool last = letter >= 64 && letter <= 94;
      if (!last && (letter < 96 || letter > 126)) {
        error_ = "unknown LaserJet command" + At(start);
        return false;
      }
      const uint8_t parameter = last ? letter : static_cast<uint8_t>(letter - 32);
      ++pos_;
      if (parameter == 'W') {  // data follows
        const size_t given = std::min<size_t>(static_cast<size_t>(value), Left());
        if (sign == '*' && group == 'b') {
          // A row of no bytes is a blank row: the page still reaches it.
          if (!canvas.Fits(std::max(static_cast<int>(given) * 8, 1) - 1, row)) {
            error_ = canvas.Refusal(kind) + At(start);
            too_large_ = true;
            return false;
          }
          for (size_t i = 0; i < given; ++i) {
            for (int k = 0; k < 8; ++k) {
              if (bytes_[pos_ + i] & (0x80 >> k)) canvas.Set(8 * static_cast<int>(i) + k, row);
            }
          }
          canvas.Cover(static_cast<int>(given) * 8, row + 1);
          ++row;
        }
        pos_ += given;
        if (given < static_cast<size_t>(value)) return false;
      } else if (sign == '*' && group == 'b' && parameter == 'M' && value != 0) {
        error_ = "compressed raster rows (mode " + std::to_string(value) + ") are not supported" +
                 At(start);
        return false;
      } else if (sign == '*' && group == 'b' && parameter == 'Y') {  // skip rows
        row = static_cast<int>(std::min<long>(row + value, canvas.height_limit()));
      } else if (sign == '&' && group == 'l' && parameter == 'H' && value == 0) {
        eject = true;
      }
      if (last) return true;
    }
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
  bool too_large_ = false;  // the error is a page beyond the printer's, not a strange byte
};

}  // namespace

PageLimit LargestPage(JobKind kind) {
  if (kind == JobKind::kEpson) {
    return {3264, 1584, "13.6 x 22 inches at 240 x 72 dots per inch"};
  }
  return {5100, 8400, "8.5 x 14 inches at 600 dots per inch"};
}

JobReading ReadPrintJob(std::span<const uint8_t> bytes, const std::function<bool(Page&)>& take) {
  return Reader(bytes).Read(take);
}

JobReading ReadPrintJob(std::span<const uint8_t> bytes) {
  JobReading all;
  JobReading reading = ReadPrintJob(bytes, [&](Page& page) {
    all.pages.push_back(std::move(page));
    return true;
  });
  if (!reading.error.empty()) return reading;
  return all;
}

const char* JobKindName(JobKind kind) {
  return kind == JobKind::kEpson ? "Epson" : "LaserJet";
}

}  // namespace lptview
