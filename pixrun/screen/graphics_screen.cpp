/*
 * Copies screen images between video memory at B800h and either the bytes of a file or a buffer
 * held in the object, and keeps the table of user-defined characters in machine memory. File
 * images are sized by the current video mode in whole blocks, while the buffer takes 16,384 bytes
 * in any mode. Copies into video memory go straight to the bytes and end with Touch.
 */
#include "pixrun/screen/graphics_screen.h"

#include <algorithm>
#include <cstring>

namespace pixrun {
namespace {

constexpr uint8_t kBsaveMark = 0xFD;
constexpr uint16_t kImageLengthField = 0x4000;
constexpr uint8_t kEndOfFileMark = 0x1A;
constexpr int kTrailingCopyBytes = 120;
constexpr int kBufferBytes = 16384;
constexpr int kUserCharactersBytes = 1024;

}  // namespace

int ScreenImageBytes(int mode) {
  if (mode <= 1) return 2000;
  if (mode <= 3) return 4000;
  return 16384;
}

bool GraphicsScreen::DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows) {
  Memory& memory = screen_.machine().memory();
  uint8_t* table = memory.data() + Linear(kUserCharactersSegment, 0);
  // Once per object: a second copy would wipe out the shapes defined so far.
  if (!characters_made_) {
    characters_made_ = true;
    std::memcpy(table, memory.data() + Linear(kRomSegment, kRomFont8x8Offset),
                kUserCharactersBytes);
    // An interrupt vector is the offset word and then the segment word.
    memory.PokeWord(0, kGraphicsCharactersVector, 0);
    memory.PokeWord(0, kGraphicsCharactersVector + 2, kUserCharactersSegment);
  }
  // A code below 128 changes no shape, but as the first call it still makes the table.
  if (code < 128) return true;
  // Eight bytes a shape, so code 130 goes to offset 16.
  std::memcpy(table + (code - 128) * 8, rows.data(), 8);
  memory.Touch();
  return true;
}

std::vector<uint8_t> GraphicsScreen::ScreenImageFile() const {
  const uint8_t* video = screen_.machine().memory().data() + Linear(kColourTextSegment, 0);
  int bytes = ScreenImageBytes(screen_.machine().video().VideoMode());
  // Rounded up: 2,000 bytes take 2 blocks, 4,000 take 4 and 16,384 exactly 16.
  int blocks = (bytes + kScreenImageBlockBytes - 1) / kScreenImageBlockBytes;
  std::vector<uint8_t> file(kScreenImageHeaderBytes + blocks * kScreenImageBlockBytes);
  file[0] = kBsaveMark;
  // Words go low byte first. Bytes 3 and 4, the offset, keep the zeros the vector was made with.
  file[1] = uint8_t(kColourTextSegment);
  file[2] = uint8_t(kColourTextSegment >> 8);
  file[5] = uint8_t(kImageLengthField);
  file[6] = uint8_t(kImageLengthField >> 8);
  std::memcpy(file.data() + kScreenImageHeaderBytes, video, blocks * kScreenImageBlockBytes);
  file.push_back(kEndOfFileMark);
  const uint8_t* last_block = video + (blocks - 1) * kScreenImageBlockBytes;
  file.insert(file.end(), last_block, last_block + kTrailingCopyBytes);
  return file;
}

void GraphicsScreen::LoadScreenImage(std::span<const uint8_t> file) {
  uint8_t* video = screen_.machine().memory().data() + Linear(kColourTextSegment, 0);
  int bytes = ScreenImageBytes(screen_.machine().video().VideoMode());
  int blocks = (bytes + kScreenImageBlockBytes - 1) / kScreenImageBlockBytes;
  // For a file shorter than the header this is the file's own size, so the subtraction below gives
  // 0 rather than wrapping round, and nothing is copied.
  size_t data = std::min(file.size(), size_t(kScreenImageHeaderBytes));
  size_t length = std::min(file.size() - data, size_t(blocks) * kScreenImageBlockBytes);
  std::memcpy(video, file.data() + data, length);
  screen_.machine().memory().Touch();
}

void GraphicsScreen::SaveToBuffer() {
  const uint8_t* video = screen_.machine().memory().data() + Linear(kColourTextSegment, 0);
  const ScreenState& s = screen_.state();
  ScreenBuffer buffer;
  buffer.video.assign(video, video + kBufferBytes);
  buffer.attribute = s.attribute;
  buffer.window = {s.left, s.right, s.top, s.bottom, s.cursor_column, s.cursor_row};
  buffer.saved_window = s.saved_window;
  buffer_ = std::move(buffer);
}

void GraphicsScreen::RestoreFromBuffer() {
  if (!buffer_) {
    // A restore before any save finds the buffer as it was made: blank, with the text
    // state of now.
    SaveToBuffer();
    std::fill(buffer_->video.begin(), buffer_->video.end(), 0);
  }
  uint8_t* video = screen_.machine().memory().data() + Linear(kColourTextSegment, 0);
  std::memcpy(video, buffer_->video.data(), kBufferBytes);
  ScreenState& s = screen_.state();
  s.attribute = buffer_->attribute;
  s.left = buffer_->window.left;
  s.right = buffer_->window.right;
  s.top = buffer_->window.top;
  s.bottom = buffer_->window.bottom;
  s.saved_window = buffer_->saved_window;
  // The write page is not in the buffer, so the cursor is set on the page being written now.
  screen_.SetCursor(buffer_->window.cursor_column, buffer_->window.cursor_row);
  screen_.machine().memory().Touch();
}

}  // namespace pixrun
