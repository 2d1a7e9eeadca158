#include "morv/ui/menu_loop.h"

#include "morv/ui/keys.h"
#include "morv/ui/loop_flags.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

// The pointer position the loop saw last: hovering highlights an item when the pointer
// moves onto it, so a pointer resting on the box does not fight the arrow keys.
struct SeenPointer {
  int x = -1;
  int y = -1;
};
SeenPointer seen_pointer;

int PointerX() {
  return DriverToProgramX(MouseX());
}
int PointerY() {
  return DriverToProgramY(MouseY());
}

int ItemCount(const MenuLoopSpec& spec) {
  return spec.item_count > 0 ? spec.item_count : MenuItemCount(MenuKind);
}

bool ShouldLeave(const MenuLoopSpec& spec) {
  if (spec.leave) return spec.leave();
  return LeaveMenu || LeaveSubsystem || QuitProgram;
}

// The item (1..count) whose rectangle holds the point, or 0.
int ItemAt(int count, int x, int y) {
  for (int i = 1; i <= count; ++i) {
    MenuItemRect(i);
    if (ItemRect.Contains(x, y)) return i;
  }
  return 0;
}

// Handles one key as the box sees it; sets *chosen when the key chooses an item.
void HandleKey(const MenuLoopSpec& spec, uint16_t key, int* chosen) {
  if (spec.on_key && spec.on_key(key)) return;
  const int count = ItemCount(spec);
  const int current = CurrentItem;
  if (key >= '1' && key <= '9' && key - '0' <= count) {
    *chosen = key - '0';
  } else if (key == kKeyEnter || (spec.right_is_enter && key == kKeyRight)) {
    if (current >= 1 && current <= count) *chosen = current;
  } else if (key == kKeyUp) {
    HighlightMenuItem(current <= 1 || current > count ? count : current - 1, spec.describe);
  } else if (key == kKeyDown) {
    HighlightMenuItem(current < 1 || current >= count ? 1 : current + 1, spec.describe);
  } else if (key == kKeyAltX) {
    ConfirmQuit();
  } else if (key == kKeyAltM && spec.alt_m) {
    ConfirmMainMenu();
  } else if (key == kKeyEsc) {
    switch (spec.escape) {
      case EscapeAction::kMainMenu:
        ConfirmMainMenu();
        break;
      case EscapeAction::kQuit:
        ConfirmQuit();
        break;
      case EscapeAction::kClose:
        LeaveMenu = true;
        break;
      case EscapeAction::kIgnore:
        break;
    }
  }
}

// A latched press outside the items: the footer strips and the live help-line rows.
void HandleClickOutsideItems(const MenuLoopSpec& spec, int x, int y, int* chosen) {
  switch (spec.footer) {
    case FooterStrips::kQuitAndMainMenu:
      HotSpotRect(kQuitHotSpot);
      if (ItemRect.Contains(x, y)) {
        ConfirmQuit();
        return;
      }
      HotSpotRect(kMainMenuHotSpot);
      if (ItemRect.Contains(x, y)) {
        ConfirmMainMenu();
        return;
      }
      break;
    case FooterStrips::kQuitOnly:
      SelectArea(kMenuArea);
      if (InRect(x, y, AreaRect.left, AreaRect.bottom - 25, AreaRect.right, AreaRect.bottom - 9)) {
        ConfirmQuit();
        return;
      }
      break;
    case FooterStrips::kNone:
      break;
  }
  for (int row = 1; row <= kHelpRows; ++row) {
    const uint16_t key = spec.help_row_keys[row - 1];
    if (key == 0) continue;
    HotSpotRect(kFirstHelpRowHotSpot + row - 1);
    if (ItemRect.Contains(x, y)) {
      HandleKey(spec, key, chosen);
      return;
    }
  }
}

}  // namespace

bool MenuLoopStep(const MenuLoopSpec& spec) {
  bool busy = false;
  int chosen = 0;
  if (PollKey()) {
    busy = true;
    HandleKey(spec, LastKey, &chosen);
  }
  if (MousePresent() && !ShouldLeave(spec)) {
    const int count = ItemCount(spec);
    const int x = PointerX();
    const int y = PointerY();
    if (x != seen_pointer.x || y != seen_pointer.y) {
      seen_pointer = {x, y};
      const int under = ItemAt(count, x, y);
      if (under != 0) HighlightMenuItem(under, spec.describe);
    }
    if (MouseClicked()) {
      busy = true;
      const int click_x = DriverToProgramX(ClickX());
      const int click_y = DriverToProgramY(ClickY());
      const int pressed = ItemAt(count, click_x, click_y);
      if (pressed != 0) {
        chosen = pressed;
      } else {
        HandleClickOutsideItems(spec, click_x, click_y, &chosen);
      }
    }
  }
  if (chosen != 0 && spec.choose && !ShouldLeave(spec)) spec.choose(chosen);
  if (spec.idle) spec.idle();
  return busy;
}

void MenuLoop(const MenuLoopSpec& spec) {
  seen_pointer = {PointerX(), PointerY()};
  while (!ShouldLeave(spec)) {
    if (!MenuLoopStep(spec)) IdleWait();
  }
}

}  // namespace morv
