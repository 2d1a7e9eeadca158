#include "morv/ui/menu_loop.h"

#include "morv/base/program_state.h"
#include "morv/ui/keys.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/toolkit_state.h"

namespace morv {
namespace {

int PointerX() {
  return DriverToProgramX(MouseX());
}
int PointerY() {
  return DriverToProgramY(MouseY());
}

int ItemCount(const MenuLoopOptions& menu) {
  return menu.item_count > 0 ? menu.item_count : MenuItemCount(Menu().menu_kind);
}

bool ShouldLeave(const MenuLoopOptions& menu) {
  if (menu.leave) return menu.leave();
  return Loop().leave_menu || Loop().leave_subsystem || Loop().quit_program;
}

// The item (1..count) whose rectangle holds the point, or 0.
int ItemAt(int count, int x, int y) {
  for (int i = 1; i <= count; ++i) {
    if (MenuItemRect(i).Contains(x, y)) return i;
  }
  return 0;
}

// Handles one key as the box sees it; sets *chosen when the key chooses an item.
void HandleKey(const MenuLoopOptions& menu, uint16_t key, int* chosen) {
  if (menu.on_key && menu.on_key(key)) return;
  const int count = ItemCount(menu);
  const int current = Menu().current_item;
  if (key >= '1' && key <= '9' && key - '0' <= count) {
    *chosen = key - '0';
  } else if (key == kKeyEnter || (menu.right_is_enter && key == kKeyRight)) {
    if (current >= 1 && current <= count) *chosen = current;
  } else if (key == kKeyUp) {
    HighlightMenuItem(current <= 1 || current > count ? count : current - 1, menu.describe);
  } else if (key == kKeyDown) {
    HighlightMenuItem(current < 1 || current >= count ? 1 : current + 1, menu.describe);
  } else if (key == kKeyAltX) {
    ConfirmQuit();
  } else if (key == kKeyAltM && menu.alt_m) {
    ConfirmMainMenu();
  } else if (key == kKeyEsc) {
    switch (menu.escape) {
      case EscapeAction::kMainMenu:
        ConfirmMainMenu();
        break;
      case EscapeAction::kQuit:
        ConfirmQuit();
        break;
      case EscapeAction::kClose:
        Loop().leave_menu = true;
        break;
      case EscapeAction::kIgnore:
        break;
    }
  }
}

// A latched press outside the items: the footer strips and the live help-line rows.
void HandleClickOutsideItems(const MenuLoopOptions& menu, int x, int y, int* chosen) {
  switch (menu.footer) {
    case FooterStrips::kQuitAndMainMenu:
      if (AskAtFooterStrips(x, y)) return;
      break;
    case FooterStrips::kQuitOnly:
      if (MainQuitStripRect().Contains(x, y)) {
        ConfirmQuit();
        return;
      }
      break;
    case FooterStrips::kNone:
      break;
  }
  for (int row = 1; row <= kHelpRows; ++row) {
    const uint16_t key = menu.help_row_keys[row - 1];
    if (key == 0) continue;
    if (HotSpotRect(kFirstHelpRowHotSpot + row - 1).Contains(x, y)) {
      HandleKey(menu, key, chosen);
      return;
    }
  }
}

}  // namespace

bool AskAtFooterStrips(int x, int y) {
  if (HotSpotRect(kQuitHotSpot).Contains(x, y)) {
    ConfirmQuit();
    return true;
  }
  if (HotSpotRect(kMainMenuHotSpot).Contains(x, y)) {
    ConfirmMainMenu();
    return true;
  }
  return false;
}

bool MenuLoopStep(const MenuLoopOptions& menu) {
  bool busy = false;
  int chosen = 0;
  if (PollKey()) {
    busy = true;
    HandleKey(menu, Keys().last_key, &chosen);
  }
  if (MousePresent() && !ShouldLeave(menu)) {
    const int count = ItemCount(menu);
    const int x = PointerX();
    const int y = PointerY();
    if (x != Toolkit().seen_pointer_x || y != Toolkit().seen_pointer_y) {
      Toolkit().seen_pointer_x = x;
      Toolkit().seen_pointer_y = y;
      const int under = ItemAt(count, x, y);
      if (under != 0) HighlightMenuItem(under, menu.describe);
    }
    if (MouseClicked()) {
      busy = true;
      const int click_x = DriverToProgramX(ClickX());
      const int click_y = DriverToProgramY(ClickY());
      const int pressed = ItemAt(count, click_x, click_y);
      const int own = pressed == 0 && menu.click_choice ? menu.click_choice(click_x, click_y) : 0;
      if (pressed != 0) {
        chosen = pressed;
      } else if (own != 0) {
        chosen = own;
      } else {
        HandleClickOutsideItems(menu, click_x, click_y, &chosen);
      }
    }
  }
  if (chosen != 0 && menu.choose && !ShouldLeave(menu)) menu.choose(chosen);
  if (menu.idle) menu.idle();
  return busy;
}

void MenuLoop(const MenuLoopOptions& menu) {
  Toolkit().seen_pointer_x = PointerX();
  Toolkit().seen_pointer_y = PointerY();
  while (!ShouldLeave(menu)) {
    if (!MenuLoopStep(menu)) RestUntilInput();
  }
}

}  // namespace morv
