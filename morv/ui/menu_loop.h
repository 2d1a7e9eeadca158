// The menu loop every menu box of morv runs: keys and mouse polled in turn, the highlight
// moved with the arrows or by pointing, an item chosen with Enter, a digit or a click,
// Alt-X and Alt-M (keys or the hot strips under the box) asking to quit or to go back.
// A screen supplies its description, its actions and its own keys; it does not copy the
// loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "morv/ui/menu_box.h"

namespace morv {

// What Esc does in a menu box.
enum class EscapeAction {
  kMainMenu,  // a subsystem's box: as Alt-M
  kQuit,      // the main menu: as Alt-X
  kClose,     // the setup menu: sets LeaveMenu without a question
  kIgnore,    // passed to on_key like any other key
};

// The strips under the menu box that stand for Alt-X and Alt-M.
enum class FooterStrips {
  kQuitAndMainMenu,  // hot spots 1 (left half, Alt-X) and 2 (right half, Alt-M)
  kQuitOnly,         // the main menu: the whole footer strip asks to quit
  kNone,
};

struct MenuLoopOptions {
  // Items of the box; 0 = MenuItemCount(MenuKind).
  int item_count = 0;
  // Draws the description of an item in area 4 when it gets the highlight.
  DescribeItem describe;
  // Carries out the choice of an item (1..item_count, or a choice of click_choice).
  std::function<void(int item)> choose;
  // Sees a click outside the items (program coordinates) before the footer strips and
  // the help rows: returns the choice it stands for, or 0 to leave the click to them.
  std::function<int(int x, int y)> click_choice;
  // Sees every key before the box does; returns true when it used the key.
  std::function<bool(uint16_t key)> on_key;
  // Called once per round after input was handled (progress of live displays).
  std::function<void()> idle;
  // The loop ends when this returns true; by default when LeaveMenu, LeaveSubsystem or
  // QuitProgram is set.
  std::function<bool()> leave;
  EscapeAction escape = EscapeAction::kMainMenu;
  FooterStrips footer = FooterStrips::kQuitAndMainMenu;
  bool alt_m = true;            // Alt-M asks "Returning to Main Menu!" (not on the main menu)
  bool right_is_enter = false;  // the Right arrow chooses like Enter
  // Keys that a click on help-line rows 1..6 of area 4 stands for; 0 = the row is not live.
  std::array<uint16_t, kHelpRows> help_row_keys{};
};

// A press on the strips under the menu box: the left half (Alt-X) asks to quit, the right
// half (Alt-M) to go back to the main menu. False when (x, y) is on neither.
bool AskAtFooterStrips(Ui& ui, int x, int y);

// Runs the loop until menu.leave() (or the default exit flags) says so.
void MenuLoop(Ui& ui, const MenuLoopOptions& menu);

// One round of the loop, for screens that interleave the menu with work of their own:
// handles at most one key and the mouse, and returns true when anything happened.
bool MenuLoopStep(Ui& ui, const MenuLoopOptions& menu);

}  // namespace morv
