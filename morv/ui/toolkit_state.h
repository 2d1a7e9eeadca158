// The toolkit's state for one run: the save-under buffers of the message boxes, the
// open notice, the shared drawing-settings slot, the menu loop's last pointer position,
// the mouse unit with its driver, and the menus' state, loop flags, keyboard state and
// print hook. The session owns one (tests make their own) and hands it to the toolkit
// in a Ui.
#pragma once

#include <optional>

#include "morv/gfx/graphics.h"
#include "morv/ui/menu_state.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {

// Our mouse driver: follows the host pointer inside its movement range, keeps its own
// show/hide count and the shape it draws.
struct MouseDriver {
  bool installed = true;  // the host always has a pointer device
  int x = 0, y = 0;
  uint8_t buttons = 0;
  int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  int hide_count = -1;
  int shape = kDefaultMouseShape;
  // Where the host's pointer really is, as last reported, unless the program has put the
  // cursor somewhere since: a range that held the cursor at its edge lets it go back there.
  bool pointer_known = false;
  int pointer_x = 0, pointer_y = 0;
};

struct MouseUnit {
  bool present = false;
  bool forced_absent = false;
  int x = 0, y = 0, previous_x = 0, previous_y = 0;
  int click_x = 0, click_y = 0;
  bool latch = false;
  uint16_t press_buttons = 0, previous_buttons = 0;
  int hide_level = -1;
  bool cursor_shown = false;
  int shape = kDefaultMouseShape;
  Rect window{0, 0, 639, 199};
  bool busy = false;
  bool poll_installed = false;
  bool hercules = false;
  int text_columns = 80, text_rows = 25;
  bool pixel_coordinates = true;
  bool text_cells = false;
};

// What the frame shows of the cursor; a change asks the host for a new frame.
struct CursorPicture {
  bool visible = false;
  int x = 0, y = 0, shape = 0;
  bool operator==(const CursorPicture&) const = default;
};
struct MouseState {
  MouseDriver driver;
  MouseUnit unit;
  CursorPicture last_picture;
};

// A box on the screen: the settings it found, the mouse window it replaced, its
// rectangle and size.
struct OpenBox {
  DrawState draw;
  SavedMouseWindow mouse;
  gfx::ViewPort box;
  int w = 0;  // box width and height, as x2 - x1 and y2 - y1
  int h = 0;
};

struct ToolkitState {
  // The two save-under buffers the message boxes keep the screen under them in, reserved
  // at start-up (ReserveSaveUnderBuffers).
  gfx::Image save_under_large;
  gfx::Image save_under_small;
  // The box of the open yes/no or entry box in screen coordinates.
  gfx::ViewPort dialog_rect;
  // The notice's settings, kept from OpenNotice until CloseNotice, and the print busy
  // flag it found: Alt-P stays blocked while the notice is up, as in every other box, so
  // a print job (which shows a notice of its own) never starts over it or inside another
  // job.
  std::optional<OpenBox> open_notice;
  bool print_busy_before_notice = false;
  // The one slot of SaveDrawState / RestoreDrawState.
  DrawState saved_draw_state;
  // The pointer position the menu loop saw last: hovering highlights an item when the
  // pointer moves onto it, so a pointer resting on the box does not fight the arrow keys.
  int seen_pointer_x = -1;
  int seen_pointer_y = -1;
  MouseState mouse;
  // The menus and their loops (morv/ui/menu_state.h).
  MenuState menu;
  LoopFlags loop;
  KeyState keys;
  PrintScreenFunction print_screen_handler;
  // A screen dump is being made: Alt-P and the Print items start no second one.
  bool print_in_progress = false;
};

}  // namespace morv
