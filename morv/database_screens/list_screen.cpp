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

int ListRowBaseline(int k) {
  return 11 * k + 42;
}

Rect ListRowFrame(Ui& ui, int k) {
  const Rect area = Area(kUpperHalf);
  const int y1 = area.y1 + kRowPitch * k + 28;
  return Rect{area.x1 + 39, y1, area.x1 + ListX0(ui) + 624, y1 + 10};
}

Rect NamesRowFrame(Ui& ui, int k) {
  const Rect area = Area(kUpperLeft);
  const int y1 = area.y1 + kRowPitch * k + 28;
  return Rect{area.x1 + 39, y1, area.x1 + ListX0(ui) + 175, y1 + 10};
}

void EnterListViewport(Ui& ui, int k) {
  const Rect area = Area(k);
  ui.g.SetViewPort(area.x1 + kListInset, area.y1 + kListInset, area.x2 - kListInset,
                   area.y2 - kListInset, true);
}

int HelpAreaLeftInList() {
  return Area(kHelpArea).x1 - Area(kUpperHalf).x1 - kListInset;
}

int RightAreaLeftInList() {
  return Area(kUpperRight).x1 - Area(kUpperHalf).x1 - kListInset;
}

void BeginListArea(Ui& ui, int k, std::string_view title, int y_tenths, bool centred) {
  DrawAreaBox(k);
  const Rect area = Area(k);
  HideMouse();
  EnterListViewport(ui, k);
  ui.g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  ui.g.SetUserCharSize(7, 10, y_tenths, 10);
  ui.g.SetTextJustify(centred ? gfx::HJustify::Center : gfx::HJustify::Left, gfx::VJustify::Top);
  SetDrawColor(gfx::kYellow);
  const int x = centred ? (area.x2 - area.x1 - 2 * kListInset) / 2 : ListX0(ui) + 5;
  ui.g.OutTextXY(x, -1, title);
  ShowMouse();
}

void DrawListRowNumbers(Ui& ui) {
  const gfx::ViewPort view = ui.g.GetViewSettings();
  HideMouse();
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(gfx::kLightRed);
  for (int k = 1; k <= kSlots; ++k) {
    ui.g.OutTextXY(19 - view.x1, ListRowBaseline(k) - view.y1, IntTextPadded(k));
  }
  ShowMouse();
}

void ListText(Ui& ui, int x, int y, std::string_view text, int c, bool right) {
  HideMouse();
  ui.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  ui.g.SetTextJustify(right ? gfx::HJustify::Right : gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(c);
  ui.g.OutTextXY(x, y, text);
  ShowMouse();
}

void ListSmallText(Ui& ui, int x, int y, std::string_view text, int c, int justify) {
  HideMouse();
  ui.g.SetTextStyle(gfx::kSmallFont, gfx::TextDirection::Horizontal, 4);
  const gfx::HJustify h = justify < 0   ? gfx::HJustify::Left
                          : justify > 0 ? gfx::HJustify::Right
                                        : gfx::HJustify::Center;
  ui.g.SetTextJustify(h, gfx::VJustify::Bottom);
  SetDrawColor(c);
  ui.g.OutTextXY(x, y, text);
  ShowMouse();
}

void DrawListHelp([[maybe_unused]] Ui& ui, std::span<const KeyHelpLine> help) {
  DrawAreaBox(kHelpArea);
  DrawStandardHelpLines();
  DrawKeyHelpLines(help);
}

void OpenListScreen(Ui& ui, int item, std::span<const KeyHelpLine> help) {
  DrawMenuItem();
  MarkMenuItem(item);
  DrawListHelp(ui, help);
  HighlightArea(kHelpArea);
}

uint16_t NextListKey(Ui& ui, RowCursor& cursor, std::span<const KeyHelpLine> help,
                     bool follow_pointer) {
  int seen_x = DriverToProgramX(MouseX());
  int seen_y = DriverToProgramY(MouseY());
  for (;;) {
    if (ui.loop().close_requested) return 0;  // HandleCommonListKey leaves the list
    if (PollKey()) return ui.keys().last_key;
    if (MousePresent()) {
      if (follow_pointer) {
        const int x = DriverToProgramX(MouseX());
        const int y = DriverToProgramY(MouseY());
        if (x != seen_x || y != seen_y) {
          seen_x = x;
          seen_y = y;
          if (const int row = cursor.RowAt(x, y)) cursor.MoveTo(row);
        }
      }
      if (MouseClicked()) {
        const int x = DriverToProgramX(ClickX());
        const int y = DriverToProgramY(ClickY());
        if (const uint16_t key = KeyHelpKeyAt(help, x, y)) return key;
        if (const int row = cursor.RowAt(x, y)) {
          if (row == cursor.row()) return kKeyEnter;
          cursor.MoveTo(row);
          continue;
        }
        const Rect menu = Area(kMenuArea);
        if (InRect(x, y, menu.x1, menu.y1, menu.x2, menu.y2)) return kKeyEsc;
        continue;
      }
    }
    IdleWait();
  }
}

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
      leave = ConfirmQuit();
      return true;
    case kKeyAltM:
      leave = ConfirmMainMenu();
      return true;
    default:
      return false;
  }
}

}  // namespace morv
