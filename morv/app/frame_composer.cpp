/*
 * Makes two kinds of frame source: one reads the visible page at each call, the other repeats a
 * single stored picture. Each shares ownership of a FrameCopy with its lambda, so copied pixels
 * live as long as the source does.
 */
#include "morv/app/frame_composer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"

namespace morv {
namespace {

struct FrameCopy {
  host::FrameView view;
  std::vector<uint8_t> pixels;
  std::vector<host::Rgb> palette;
};

// Packs the rows without gaps: with width 640 and stride 656, row 2 is read at byte 1312 and
// stored at 1280. Without with_palette the view keeps the palette taken from `frame`.
void CopyInto(FrameCopy& copy, const host::FrameView& frame, bool with_palette) {
  const size_t row_bytes = static_cast<size_t>(frame.width);
  copy.pixels.resize(row_bytes * static_cast<size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(copy.pixels.data() + row_bytes * static_cast<size_t>(y),
                frame.pixels + static_cast<ptrdiff_t>(y) * frame.stride, row_bytes);
  }
  copy.view = frame;
  copy.view.stride = frame.width;
  copy.view.pixels = copy.pixels.data();
  if (with_palette) {
    copy.palette.assign(frame.palette.begin(), frame.palette.end());
    copy.view.palette = copy.palette;
  }
}

}  // namespace

host::FrameSource MakeDisplayFrameSource(Ui& ui, bool draw_cursor) {
  auto copy = std::make_shared<FrameCopy>();
  return [copy, draw_cursor, ui]() mutable -> host::FrameView {
    const gfx::Graphics& g = ui.g;
    const host::FrameView page = g.PageView(g.visual_page());
    if (!draw_cursor || !MouseCursorVisible(ui) || page.pixels == nullptr) return page;
    // The cursor goes into the copy, leaving the page untouched. The next such call overwrites
    // this buffer.
    CopyInto(*copy, page, false);
    DrawMouseCursor(ui, copy->pixels.data(), page.width, page.height, page.width,
                    static_cast<uint8_t>(g.GetMaxColor()));
    return copy->view;
  };
}

host::FrameSource MakeFrozenFrameSource(const host::FrameView& frame) {
  auto copy = std::make_shared<FrameCopy>();
  // Without pixels the source gives a default view.
  if (frame.pixels != nullptr) CopyInto(*copy, frame, true);
  return [copy]() { return copy->view; };
}

}  // namespace morv
