// The state of the menus and their loops: which menu the box shows and its items, the
// loop-exit flags, what the keyboard reader keeps and the print hook. Part of the
// toolkit's state (ToolkitState), reached through the Ui (ui.menu(), ui.loop(), ui.keys()).
#pragma once

#include <cstdint>
#include <functional>

#include "morv/ui/ui_fwd.h"

namespace morv {

// The screen a shared widget draws for: the menu-box number of each screen.
enum class Screen : uint8_t { Main = 0, SampleDesign = 1, Workbench = 2, Experiments = 3 };

// The menu box's state.
struct MenuState {
  // Which label table the box shows: 0 main menu, 1 sample design, 2 simple-sample
  // workbench, 3 univariate experiments (the numbers of Screen).
  uint8_t menu_kind = 0;
  // The highlighted item (1-based). The main menu starts it at 2 so that its first
  // highlight of item 1 is drawn.
  uint8_t current_item = 2;
  // The item the round marker stands at.
  uint8_t marker_item = 1;

  Screen screen() const { return static_cast<Screen>(menu_kind); }
};

// The loop-exit flags. Every menu loop tests them; ConfirmQuit and ConfirmMainMenu set
// them after asking, RequestClose without asking.
struct LoopFlags {
  bool quit_program = false;     // the user confirmed quitting: every loop ends
  bool leave_menu = false;       // the current menu loop is to end
  bool leave_subsystem = false;  // the current subsystem returns to the main menu
  // The window was closed or the script ended: no input comes any more, every loop and
  // every wait ends at once and nothing asks. The idle wait sets the three flags above
  // again for as long as the program runs, so a loop that cleared one still ends.
  bool close_requested = false;

  void RequestClose() { close_requested = quit_program = leave_menu = leave_subsystem = true; }
};

// What the keyboard reader keeps between polls.
struct KeyState {
  // The code of the last key PollKey read; 0 after a handled Alt-P.
  uint16_t last_key = 0;
  // True while a yes/no box, a timed message, an entry box or a notice is open, or while
  // PollKey handles Alt-P: Alt-P then comes back as an ordinary key (325), which the
  // boxes ignore, so a print question never opens over another box.
  bool print_busy = false;
};

// What YES to "Confirm Printing" does, on the toolkit context of the question. The
// printing unit installs the screen dump; until it does, the answer only closes the box.
using PrintScreenFunction = std::function<void(Ui&)>;

}  // namespace morv
