/*
 * Draws the key help and maps clicks back to keys. Both functions take the same lines and cut them
 * at kHelpRows, so the caller must pass the same span to each for row and key to agree.
 */
#include "morv/ui/key_help.h"

#include <algorithm>

#include "morv/gfx/graphics.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {

void DrawKeyHelpLines(Ui& ui, std::span<const KeyHelpLine> lines) {
  gfx::Graphics& g = ui.g;
  const Rect area = Area(ui, kHelpArea);
  SetFullScreenViewport(ui);
  HideMouse(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kLightCyan);
  const size_t count = std::min(lines.size(), static_cast<size_t>(kHelpRows));
  for (size_t r = 0; r < count; ++r) {
    // Rows are 11 pixels apart, so row 2 has its baseline at top + 16 + 22 = 38.
    g.OutTextXY(area.x1 + 15, area.y1 + 16 + 11 * static_cast<int>(r), lines[r].text);
  }
  ShowMouse(ui);
}

uint16_t KeyHelpKeyAt(Ui& ui, std::span<const KeyHelpLine> lines, int x, int y) {
  const size_t count = std::min(lines.size(), static_cast<size_t>(kHelpRows));
  for (size_t r = 0; r < count; ++r) {
    // A line without a key is passed over, so clicking it gives 0.
    if (lines[r].key == 0) continue;
    if (HotSpotRect(ui, kFirstHelpRowHotSpot + static_cast<int>(r)).Contains(x, y))
      return lines[r].key;
  }
  return 0;
}

}  // namespace morv
