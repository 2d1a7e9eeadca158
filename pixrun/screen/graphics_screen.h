// The graphics side of the interpreter's screen beside the text: the turtle, the table of
// the graphics characters 128 to 255, and screen images (files in the BSAVE layout and
// the memory buffer).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pixrun/screen/text_output.h"
#include "pixrun/screen/turtle.h"

namespace pixrun {

// Bytes of video memory a screen image of video mode `mode` holds: 2,000 in modes 0 and 1,
// 4,000 in 2 and 3, 16,384 from 4 on (moved in blocks of 1,024, so 2,048 or 4,096 bytes
// of the text modes).
int ScreenImageBytes(int mode);
inline constexpr int kScreenImageBlockBytes = 1024;
inline constexpr int kScreenImageHeaderBytes = 7;

class GraphicsScreen {
 public:
  explicit GraphicsScreen(TextScreen& screen) : screen_(screen), turtle_(screen) {}

  Turtle& turtle() { return turtle_; }
  const Turtle& turtle() const { return turtle_; }

  // The shape of character `code` (128 to 255). The first one makes the table: the ROM
  // shapes of characters 0 to 127 copied, so that 128 + k looks like k until defined,
  // with interrupt vector 1Fh pointing to it.
  bool DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows);

  // A screen image file of the current mode: the header (FDh, segment B800h, offset 0,
  // length 4000h), the video memory from B800:0000 in blocks, then 1Ah and the first 120
  // bytes of the last block.
  std::vector<uint8_t> ScreenImageFile() const;
  // Puts the blocks of `file` after its header into video memory from B800:0000.
  void LoadScreenImage(std::span<const uint8_t> file);
  // The memory buffer: the video memory and the text state (attribute, window, cursor
  // and the saved window); a restore re-sets the cursor.
  void SaveToBuffer();
  void RestoreFromBuffer();

 private:
  struct ScreenBuffer {
    std::vector<uint8_t> video;
    int16_t attribute = 7;
    TextWindow window, saved_window;
  };

  TextScreen& screen_;
  Turtle turtle_;
  bool characters_made_ = false;
  std::optional<ScreenBuffer> buffer_;
};

}  // namespace pixrun
