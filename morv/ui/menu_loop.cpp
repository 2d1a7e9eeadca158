/*
 * Polls keys and mouse for a menu box and turns both into a moved highlight or a chosen item,
 * which goes to the screen's choose callback. A step takes one key, then the pointer, then a
 * click, and carries out the choice last; MenuLoop repeats it and rests after a round without a
 * key or click. Confirmed questions report back through the loop flags, which ShouldLeave tests
 * between these stages.
 */
#include "morv/ui/menu_loop.h"

#include "morv/base/program_state.h"
#include "morv/ui/keys.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

int PointerX(Ui& ui) {
  return DriverToProgramX(ui, MouseX(ui));
}
int PointerY(Ui& ui) {
  return DriverToProgramY(ui, MouseY(ui));
}

int ItemCount(Ui& ui, const MenuLoopOptions& menu) {
  return menu.item_count > 0 ? menu.item_count : MenuItemCount(ui.menu().menu_kind);
}

bool ShouldLeave(Ui& ui, const MenuLoopOptions& menu) {
  // A leave callback replaces the flag test altogether, so it must look at the flags itself if
  // they are to end the loop.
  if (menu.leave) return menu.leave();
  return ui.loop().leave_menu || ui.loop().leave_subsystem || ui.loop().quit_program;
}

// The item (1..count) whose rectangle holds the point, or 0.
int ItemAt(Ui& ui, int count, int x, int y) {
  for (int i = 1; i <= count; ++i) {
    if (MenuItemRect(ui, i).Contains(x, y)) return i;
  }
  return 0;
}

// Handles one key as the box sees it; sets *chosen when the key chooses an item.
void HandleKey(Ui& ui, const MenuLoopOptions& menu, uint16_t key, int* chosen) {
  if (menu.on_key && menu.on_key(key)) return;
  const int count = ItemCount(ui, menu);
  const int current = ui.menu().current_item;
  // A digit beyond the count matches no branch below and is dropped: 7 in a box of six items does
  // nothing.
  if (key >= '1' && key <= '9' && key - '0' <= count) {
    *chosen = key - '0';
  } else if (key == kKeyEnter || (menu.right_is_enter && key == kKeyRight)) {
    if (current >= 1 && current <= count) *chosen = current;
  } else if (key == kKeyUp) {
    // Both arrows wrap: with 4 items, Up from 1 goes to 4 and Down from 4 goes to 1. From a
    // current_item outside the box, Up enters at the last item and Down at the first.
    HighlightMenuItem(ui, current <= 1 || current > count ? count : current - 1, menu.describe);
  } else if (key == kKeyDown) {
    HighlightMenuItem(ui, current < 1 || current >= count ? 1 : current + 1, menu.describe);
  } else if (key == kKeyAltX) {
    ConfirmQuit(ui);
  } else if (key == kKeyAltM && menu.alt_m) {
    ConfirmMainMenu(ui);
  } else if (key == kKeyEsc) {
    switch (menu.escape) {
      case EscapeAction::kMainMenu:
        ConfirmMainMenu(ui);
        break;
      case EscapeAction::kQuit:
        ConfirmQuit(ui);
        break;
      case EscapeAction::kClose:
        ui.loop().leave_menu = true;
        break;
      case EscapeAction::kIgnore:
        break;
    }
  }
}

// A latched press outside the items: the footer strips and the live help-line rows.
void HandleClickOutsideItems(Ui& ui, const MenuLoopOptions& menu, int x, int y, int* chosen) {
  switch (menu.footer) {
    case FooterStrips::kQuitAndMainMenu:
      // True even when the question was answered NO, so the click is used up either way.
      if (AskAtFooterStrips(ui, x, y)) return;
      break;
    case FooterStrips::kQuitOnly:
      if (MainQuitStripRect(ui).Contains(x, y)) {
        ConfirmQuit(ui);
        return;
      }
      break;
    case FooterStrips::kNone:
      break;
  }
  for (int row = 1; row <= kHelpRows; ++row) {
    const uint16_t key = menu.help_row_keys[row - 1];
    if (key == 0) continue;
    if (HotSpotRect(ui, kFirstHelpRowHotSpot + row - 1).Contains(x, y)) {
      // Passing the click on as a key lets on_key see it just like a typed one.
      HandleKey(ui, menu, key, chosen);
      return;
    }
  }
}

}  // namespace

bool AskAtFooterStrips(Ui& ui, int x, int y) {
  if (HotSpotRect(ui, kQuitHotSpot).Contains(x, y)) {
    ConfirmQuit(ui);
    return true;
  }
  if (HotSpotRect(ui, kMainMenuHotSpot).Contains(x, y)) {
    ConfirmMainMenu(ui);
    return true;
  }
  return false;
}

bool MenuLoopStep(Ui& ui, const MenuLoopOptions& menu) {
  bool busy = false;
  int chosen = 0;
  if (PollKey(ui)) {
    busy = true;
    HandleKey(ui, menu, ui.keys().last_key, &chosen);
  }
  // The key may just have confirmed leaving; the mouse is then not looked at.
  if (MousePresent(ui) && !ShouldLeave(ui, menu)) {
    const int count = ItemCount(ui, menu);
    const int x = PointerX(ui);
    const int y = PointerY(ui);
    // Only a pointer that moved may take the highlight; one resting on an item would otherwise
    // undo the arrow keys.
    if (x != ui.toolkit.seen_pointer_x || y != ui.toolkit.seen_pointer_y) {
      ui.toolkit.seen_pointer_x = x;
      ui.toolkit.seen_pointer_y = y;
      const int under = ItemAt(ui, count, x, y);
      if (under != 0) HighlightMenuItem(ui, under, menu.describe);
    }
    if (MouseClicked(ui)) {
      busy = true;
      const int click_x = DriverToProgramX(ui, ClickX(ui));
      const int click_y = DriverToProgramY(ui, ClickY(ui));
      const int pressed = ItemAt(ui, count, click_x, click_y);
      const int own = pressed == 0 && menu.click_choice ? menu.click_choice(click_x, click_y) : 0;
      if (pressed != 0) {
        chosen = pressed;
      } else if (own != 0) {
        chosen = own;
      } else {
        HandleClickOutsideItems(ui, menu, click_x, click_y, &chosen);
      }
    }
  }
  // Tested again because the click may have confirmed quitting; idle still runs in that case.
  if (chosen != 0 && menu.choose && !ShouldLeave(ui, menu)) menu.choose(chosen);
  if (menu.idle) menu.idle();
  return busy;
}

void MenuLoop(Ui& ui, const MenuLoopOptions& menu) {
  // Starting from the present position keeps a pointer already resting on an item from taking the
  // highlight on entry.
  ui.toolkit.seen_pointer_x = PointerX(ui);
  ui.toolkit.seen_pointer_y = PointerY(ui);
  // The flags are not cleared here: by default, a leave_menu still set on entry ends the loop
  // before its first round.
  while (!ShouldLeave(ui, menu)) {
    if (!MenuLoopStep(ui, menu)) RestUntilInput(ui);
  }
}

}  // namespace morv
