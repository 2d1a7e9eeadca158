// Draws the display from video memory: the page on show of the current mode, with the
// hardware cursor, as a picture of palette indices for the host.
//
// Text modes use 8 x 16 cells (40-column modes doubled in width, mode 7 nine pixels wide,
// the ninth column repeating the eighth for the line characters C0h-DFh): 640 x 400 or
// 720 x 400 pixels. Attribute bit 7 gives a bright background (no blinking). The
// 320 x 200 and 640 x 200 CGA graphics modes are drawn from their bytes at B800h, the EGA
// graphics modes from their four planes through the palette registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/platform.h"
#include "pixrun/machine/machine.h"

namespace pixrun {

// An EGA colour number (0..63, bits rgbRGB) as RGB.
host::Rgb EgaColourToRgb(uint8_t colour);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(const Machine& machine) : machine_(machine) {}

  // Redraws when the machine's video changed since the last call; the view stays valid
  // until the next call.
  host::FrameView Render();

  static constexpr int kCellHeight = 16;

 private:
  void Resize(int width, int height);
  void RenderText(const VideoModeInfo& info);
  void RenderCga(const VideoModeInfo& info);
  void RenderEga(const VideoModeInfo& info);

  const Machine& machine_;
  std::vector<uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::array<host::Rgb, 16> palette_{};
  uint64_t rendered_generation_ = ~uint64_t{0};
};

}  // namespace pixrun
