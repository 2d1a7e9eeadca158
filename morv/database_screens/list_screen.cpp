/*
 * Supplies the drawing and input steps that the list screens are built from. Opening an area draws
 * its box and title and leaves the viewport inset inside that box, so headings and rows written
 * next use viewport coordinates. Input is a loop in the caller: one function waits and turns typed
 * keys and mouse presses into a key code, and a second handles the cursor and quit keys and tells
 * the caller when to leave. The font, justification and colour are set again before text is
 * written, because the graphics state is shared.
 */
#include "morv/database_screens/list_screen.h"

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/db/records.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr int kListInset = 5;

}  // namespace

DbContext ProgramDatabase(const ProgramState& program) {
  DbContext ctx;
  ctx.work_dir = AsWorkDir(program.work_dir);
  ctx.base_name = program.program_base_name;
  ctx.allow_remove_population1 = program.allow_remove_population1;
  return ctx;
}

int ListX0(Ui& ui) {
  return ui.display().screen_x_offset / 2;
}

// Row 1 gives 53 and row 17 gives 229. This is a screen coordinate, so inside an inset viewport
// the viewport's origin has to be subtracted.
int ListRowBaseline(int k) {
  return 11 * k + 42;
}

// Only the right edge adds ListX0, so the frame grows wider with the screen while its left edge
// stays 39 pixels inside the area.
Rect ListRowFrame(Ui& ui, int k) {
  const Rect area = Area(ui, kUpperHalf);
  const int y1 = area.y1 + kRowPitch * k + 28;
  return Rect{area.x1 + 39, y1, area.x1 + ListX0(ui) + 624, y1 + 10};
}

Rect NamesRowFrame(Ui& ui, int k) {
  const Rect area = Area(ui, kUpperLeft);
  const int y1 = area.y1 + kRowPitch * k + 28;
  return Rect{area.x1 + 39, y1, area.x1 + ListX0(ui) + 175, y1 + 10};
}

void EnterListViewport(Ui& ui, int k) {
  const Rect area = Area(ui, k);
  ui.g.SetViewPort(area.x1 + kListInset, area.y1 + kListInset, area.x2 - kListInset,
                   area.y2 - kListInset, true);
}

// The inset is subtracted too because the viewport's x 0 lies that far inside area 5: if area 4
// starts 200 pixels to the right of area 5, the result is 195.
int HelpAreaLeftInList(Ui& ui) {
  return Area(ui, kHelpArea).x1 - Area(ui, kUpperHalf).x1 - kListInset;
}

int RightAreaLeftInList(Ui& ui) {
  return Area(ui, kUpperRight).x1 - Area(ui, kUpperHalf).x1 - kListInset;
}

void BeginListArea(Ui& ui, int k, std::string_view title, int y_tenths, bool centred) {
  DrawAreaBox(ui, k);
  const Rect area = Area(ui, k);
  HideMouse(ui);
  EnterListViewport(ui, k);
  ui.g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  ui.g.SetUserCharSize(7, 10, y_tenths, 10);
  ui.g.SetTextJustify(centred ? gfx::HJustify::Center : gfx::HJustify::Left, gfx::VJustify::Top);
  SetDrawColor(ui, gfx::kYellow);
  // The centre is that of the inset viewport, not of the screen: an area from x 0 to 639 gives
  // (639 - 10) / 2 = 314.
  const int x = centred ? (area.x2 - area.x1 - 2 * kListInset) / 2 : ListX0(ui) + 5;
  ui.g.OutTextXY(x, -1, title);
  ShowMouse(ui);
}

void DrawListRowNumbers(Ui& ui) {
  const gfx::ViewPort view = ui.g.GetViewSettings();
  HideMouse(ui);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kLightRed);
  for (int k = 1; k <= kSlots; ++k) {
    // Taking off the viewport's origin puts the numbers at the same screen position whichever
    // viewport is active.
    ui.g.OutTextXY(19 - view.x1, ListRowBaseline(k) - view.y1, IntTextPadded(k));
  }
  ShowMouse(ui);
}

void ListText(Ui& ui, int x, int y, std::string_view text, int c, bool right) {
  HideMouse(ui);
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(right ? gfx::HJustify::Right : gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, c);
  ui.g.OutTextXY(x, y, text);
  ShowMouse(ui);
}

void ListSmallText(Ui& ui, int x, int y, std::string_view text, int c, int justify) {
  HideMouse(ui);
  ui.g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 4);
  const gfx::HJustify h = justify < 0   ? gfx::HJustify::Left
                          : justify > 0 ? gfx::HJustify::Right
                                        : gfx::HJustify::Center;
  ui.g.SetTextJustify(h, gfx::VJustify::Bottom);
  SetDrawColor(ui, c);
  ui.g.OutTextXY(x, y, text);
  ShowMouse(ui);
}

void DrawListHelp(Ui& ui, std::span<const KeyHelpLine> help) {
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  DrawKeyHelpLines(ui, help);
}

void OpenListScreen(Ui& ui, int item, std::span<const KeyHelpLine> help) {
  DrawMenuItem(ui);
  MarkMenuItem(ui, item);
  DrawListHelp(ui, help);
  HighlightArea(ui, kHelpArea);
}

uint16_t NextListKey(Ui& ui, RowCursor& cursor, std::span<const KeyHelpLine> help,
                     bool follow_pointer) {
  // The starting position is taken anew on each call, so a pointer resting on a row does not pull
  // the cursor away from where the keys moved it; only a movement during this wait does.
  int seen_x = DriverToProgramX(ui, MouseX(ui));
  int seen_y = DriverToProgramY(ui, MouseY(ui));
  for (;;) {
    if (ui.loop().close_requested) return 0;  // HandleCommonListKey leaves the list
    if (PollKey(ui)) return ui.keys().last_key;
    if (MousePresent(ui)) {
      if (follow_pointer) {
        const int x = DriverToProgramX(ui, MouseX(ui));
        const int y = DriverToProgramY(ui, MouseY(ui));
        if (x != seen_x || y != seen_y) {
          seen_x = x;
          seen_y = y;
          if (const int row = cursor.RowAt(x, y)) cursor.MoveTo(row);
        }
      }
      if (MouseClicked(ui)) {
        const int x = DriverToProgramX(ui, ClickX(ui));
        const int y = DriverToProgramY(ui, ClickY(ui));
        // Help lines are tested first, then rows, then the menu area; a press anywhere else is
        // dropped and the wait goes on.
        if (const uint16_t key = KeyHelpKeyAt(ui, help, x, y)) return key;
        if (const int row = cursor.RowAt(x, y)) {
          if (row == cursor.row()) return kKeyEnter;
          cursor.MoveTo(row);
          continue;
        }
        const Rect menu = Area(ui, kMenuArea);
        if (InRect(x, y, menu.x1, menu.y1, menu.x2, menu.y2)) return kKeyEsc;
        continue;
      }
    }
    IdleWait(ui);
  }
}

// The close request is tested before the key, since NextListKey returns 0 in that case and no key
// code would match. `leave` is not touched for Up, Down or unknown keys, so the caller must set it
// to false beforehand.
bool HandleCommonListKey(Ui& ui, uint16_t key, RowCursor& cursor, bool& leave) {
  if (ui.loop().close_requested) {
    leave = true;
    return true;
  }
  switch (key) {
    case kKeyUp:
      cursor.Up();
      return true;
    case kKeyDown:
      cursor.Down();
      return true;
    case kKeyAltX:
      leave = ConfirmQuit(ui);
      return true;
    case kKeyAltM:
      leave = ConfirmMainMenu(ui);
      return true;
    default:
      return false;
  }
}

}  // namespace morv
