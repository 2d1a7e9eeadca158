/*
 * Moves pointer changes through two layers held in ui.toolkit.mouse: DriverTakeEvent applies each
 * host event to a simulated driver, and PollStep copies what the driver reports into the unit that
 * the query functions read. Each layer has its own position, range, shape and hide count, so the
 * operations update the unit and, while it is present, the driver too. PollStep runs only while
 * the poll is installed and busy is clear. Cursor changes reach the screen through
 * NoteCursorChange. StartMouseUnit comes first, since it replaces both layers before resetting
 * them.
 */
#include "morv/ui/mouse.h"

#include <algorithm>

#include "morv/dos/bios.h"
#include "morv/dos/exit_chain.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/ui.h"

namespace morv {
namespace {

constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 8;

// Clamp that tolerates a reversed range (lo > hi gives lo), as a window set by the
// program may be.
int ClampTo(int value, int lo, int hi) {
  return std::max(lo, std::min(value, hi));
}

MouseDriver& Driver(Ui& ui) {
  return ui.toolkit.mouse.driver;
}

MouseUnit& Unit(Ui& ui) {
  return ui.toolkit.mouse.unit;
}

void NoteCursorChange(Ui& ui) {
  const MouseDriver& d = Driver(ui);
  CursorPicture now{MouseCursorVisible(ui), d.x, d.y, d.shape};
  // Hidden cursors collapse to one default picture, so moving or reshaping a hidden cursor asks
  // the host for no new frame.
  if (!now.visible) now = CursorPicture{};
  if (now == ui.toolkit.mouse.last_picture) return;
  ui.toolkit.mouse.last_picture = now;
  ui.host.Present();
}

// ---- The driver's functions (numbered as the interrupt 33h functions they stand for).
uint16_t DriverReset(Ui& ui, const Rect& screen) {  // function 0
  // A return of 0 makes MouseReset treat the mouse as absent. Otherwise the cursor is centred, so
  // a 0..639 by 0..349 screen gives 319, 174, and starts one show away from visible.
  MouseDriver& d = Driver(ui);
  if (!d.installed) return 0;
  d.min_x = screen.x1;
  d.max_x = screen.x2;
  d.min_y = screen.y1;
  d.max_y = screen.y2;
  d.x = (screen.x1 + screen.x2) / 2;
  d.y = (screen.y1 + screen.y2) / 2;
  d.buttons = 0;
  d.hide_count = -1;
  d.shape = kDefaultMouseShape;
  d.pointer_known = false;
  NoteCursorChange(ui);
  return kDriverInstalled;
}

void DriverShow(Ui& ui) {  // function 1
  MouseDriver& d = Driver(ui);
  // The count stops at 0, so extra shows do nothing, while hides add up: two hides from 0 give -2
  // and need two shows.
  if (d.hide_count < 0) ++d.hide_count;
  NoteCursorChange(ui);
}

void DriverHide(Ui& ui) {  // function 2
  --Driver(ui).hide_count;
  NoteCursorChange(ui);
}

void DriverPlaceCursor(Ui& ui, int x, int y) {
  MouseDriver& d = Driver(ui);
  d.x = ClampTo(x, d.min_x, d.max_x);
  d.y = ClampTo(y, d.min_y, d.max_y);
  NoteCursorChange(ui);
}

void DriverSetPosition(Ui& ui, int x, int y) {  // function 4: the cursor stays there until a move
  // Forgetting the pointer keeps a later SetMouseWindow from pulling the cursor back to where the
  // host last reported the mouse.
  Driver(ui).pointer_known = false;
  DriverPlaceCursor(ui, x, y);
}

void DriverSetRange(int& lo, int& hi, int a, int b) {  // functions 7 and 8
  // The ends are sorted here, so 200, 100 gives the range 100..200; the unit's own window keeps
  // the order it was given.
  lo = std::min(a, b);
  hi = std::max(a, b);
}

void DriverSetShape(Ui& ui, int shape) {  // function 9
  Driver(ui).shape = shape;
  NoteCursorChange(ui);
}

void DriverTakeEvent(Ui& ui, const host::MouseEvent& event) {
  // The raw pointer is kept beside the clamped position: with a range of 0..100, an event at 300
  // puts the cursor at 100 but remembers 300, which SetMouseWindow uses once the range widens.
  MouseDriver& d = Driver(ui);
  d.pointer_known = true;
  d.pointer_x = event.x;
  d.pointer_y = event.y;
  d.x = ClampTo(event.x, d.min_x, d.max_x);
  d.y = ClampTo(event.y, d.min_y, d.max_y);
  d.buttons = event.buttons;
  NoteCursorChange(ui);
}

// One look at the driver (function 3): the position, and a press latched when the
// button state changed to a non-zero value.
void PollStep(Ui& ui) {
  MouseUnit& u = Unit(ui);
  u.busy = true;
  if (u.present) {
    const MouseDriver& d = Driver(ui);
    u.previous_x = u.x;
    u.previous_y = u.y;
    u.x = d.x;
    u.y = d.y;
    // Buttons going 0 to 1 latch a press, 1 to 1 do not, and 1 to 3 latch again. A newer press
    // overwrites the click position of one not yet collected.
    if (d.buttons != u.previous_buttons && d.buttons != 0) {
      u.press_buttons = d.buttons;
      u.click_x = u.x;
      u.click_y = u.y;
      u.latch = true;
    }
    u.previous_buttons = d.buttons;
  }
  u.busy = false;
}

void MouseExitHandler(Ui& ui) {
  // Each step undoes only what its flag says is still in force.
  MouseUnit& u = Unit(ui);
  if (u.cursor_shown) HideMouse(ui);
  if (u.hercules) SetHerculesPage(ui, -1);
  if (u.poll_installed) SetMousePoll(ui, false);
}

bool IsTextMode(uint8_t mode) {
  return mode < 4 || mode == 7;
}

}  // namespace

// ---- State
bool MousePresent(Ui& ui) {
  return Unit(ui).present;
}
int MouseX(Ui& ui) {
  return Unit(ui).x;
}
int MouseY(Ui& ui) {
  return Unit(ui).y;
}
int ClickX(Ui& ui) {
  return Unit(ui).click_x;
}
int ClickY(Ui& ui) {
  return Unit(ui).click_y;
}
uint16_t MousePressButtons(Ui& ui) {
  return Unit(ui).press_buttons;
}
int MouseHideLevel(Ui& ui) {
  return Unit(ui).hide_level;
}
int MouseShape(Ui& ui) {
  return Unit(ui).shape;
}
bool MouseHercules(Ui& ui) {
  return Unit(ui).hercules;
}
Rect MouseWindow(Ui& ui) {
  return Unit(ui).window;
}
bool MousePollInstalled(Ui& ui) {
  return Unit(ui).poll_installed;
}

// ---- Life
void StartMouseUnit(Ui& ui, ExitChain& exit_chain) {
  // Only this assignment returns hercules and forced_absent to their defaults; MouseReset reads
  // both and leaves them alone, so they survive later resets.
  Unit(ui) = MouseUnit{};
  Driver(ui) = MouseDriver{};
  exit_chain.Install([&ui] { MouseExitHandler(ui); });
  MouseReset(ui);
}

void MouseReset(Ui& ui) {
  MouseUnit& u = Unit(ui);
  // Busy keeps PollStep out until the unit and the driver agree again.
  u.busy = true;
  u.hide_level = -1;
  u.cursor_shown = false;
  u.shape = kDefaultMouseShape;
  u.latch = false;
  u.press_buttons = u.previous_buttons = 0;
  u.x = u.y = u.previous_x = u.previous_y = 0;
  u.click_x = u.click_y = 0;

  const BiosVideoData& bios = ui.bios;
  // Zero BIOS fields fall back to 80 columns and 25 rows; a stored 24 also means 25 rows.
  u.text_columns = bios.columns == 0 ? 80 : bios.columns;
  u.text_rows = bios.rows_minus_one == 0 ? 25 : bios.rows_minus_one + 1;
  u.window = Rect{0, 0, 639, 199};
  // Tested before the mode byte, because SetHerculesPage puts a value there that does not describe
  // the 720 x 348 screen.
  if (u.hercules) {
    u.pixel_coordinates = true;
    u.text_cells = false;
    u.window = Rect{0, 0, 719, 347};
  } else if (IsTextMode(bios.video_mode)) {
    u.pixel_coordinates = false;
    u.text_cells = true;
    u.window = Rect{0, 0, u.text_columns * kCellWidth, u.text_rows * kCellHeight};
  } else {
    u.pixel_coordinates = true;
    u.text_cells = false;
    // Modes 15 and 16 have 350 lines, 17 and 18 have 480; the other graphics modes keep the bottom
    // edge at 199.
    if (bios.video_mode == 15 || bios.video_mode == 16) u.window.y2 = 349;
    if (bios.video_mode == 17 || bios.video_mode == 18) u.window.y2 = 479;
  }

  u.present = false;
  if (!Driver(ui).installed) return;  // no driver: busy stays set, nothing polls it
  // DriverReset stands first so that the driver is reset even when forced_absent then makes the
  // unit absent.
  u.present = DriverReset(ui, u.window) == kDriverInstalled && !u.forced_absent;
  if (u.present) {
    u.x = Driver(ui).x;
    u.y = Driver(ui).y;
  } else {
    // Without a mouse the position is the middle of the screen, 319, 174 when graphics are not
    // initialised yet.
    const gfx::Graphics& g = ui.g;
    u.x = (g.initialized() ? g.GetMaxX() : 639) / 2;
    u.y = (g.initialized() ? g.GetMaxY() : 349) / 2;
  }
  u.previous_x = u.x;
  u.previous_y = u.y;
  u.busy = false;
}

void SetMousePoll(Ui& ui, bool installed) {
  Unit(ui).poll_installed = installed;
}

void MarkMouseAbsent(Ui& ui) {
  // This flag outlasts MouseReset, while clearing present stops the operations from reaching the
  // driver at once.
  Unit(ui).forced_absent = true;
  Unit(ui).present = false;
}

void MousePoll(Ui& ui) {
  MouseUnit& u = Unit(ui);
  bool had_event = false;
  // The driver follows the pointer whether or not anyone looks; the poll sees every
  // change in order, so a press and release between two looks is still latched.
  for (;;) {
    const std::optional<host::MouseEvent> event = ui.host.PollMouse();
    if (!event) break;
    had_event = true;
    DriverTakeEvent(ui, *event);
    // With the poll out or the unit busy, the event still moves the driver, but no press is
    // latched from it.
    if (u.poll_installed && !u.busy) PollStep(ui);
  }
  // One step without events carries over changes made on the driver directly, such as the cursor
  // moved by SetMouseWindow, which leaves the unit's x and y alone.
  if (!had_event && u.poll_installed && !u.busy) PollStep(ui);
}

// ---- Operations
bool MouseClicked(Ui& ui) {
  // Polling first lets a press still queued at the host count now. Several presses since the last
  // call give one true, and ClickX and ClickY stay readable afterwards.
  MousePoll(ui);
  MouseUnit& u = Unit(ui);
  const bool clicked = u.latch;
  u.latch = false;
  return clicked;
}

void ShowMouse(Ui& ui) {
  MouseUnit& u = Unit(ui);
  // Busy is put back rather than cleared, since it may be set on entry, as it is after a reset
  // without a driver.
  const bool was_busy = u.busy;
  u.busy = true;
  if (u.hide_level < 0) ++u.hide_level;
  if (u.present) {
    DriverShow(ui);
    u.cursor_shown = true;
  }
  u.busy = was_busy;
}

void HideMouse(Ui& ui) {
  MouseUnit& u = Unit(ui);
  const bool was_busy = u.busy;
  u.busy = true;
  --u.hide_level;
  u.cursor_shown = false;
  if (u.present) DriverHide(ui);
  u.busy = was_busy;
}

bool InRect(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void SetMouseWindow(Ui& ui, int x1, int y1, int x2, int y2) {
  MouseUnit& u = Unit(ui);
  u.busy = true;
  u.window = Rect{x1, y1, x2, y2};
  if (u.present) {
    MouseDriver& d = Driver(ui);
    DriverSetRange(d.min_x, d.max_x, x1, x2);
    DriverSetRange(d.min_y, d.max_y, y1, y2);
    // The cursor goes to the pointer (clamped to the new range) at once, not at its next
    // move: after a box that held it at the box's edge it is drawn where the mouse is.
    DriverPlaceCursor(ui, d.pointer_known ? d.pointer_x : d.x, d.pointer_known ? d.pointer_y : d.y);
  }
  u.busy = false;
}

void SetMousePos(Ui& ui, int x, int y) {
  MouseUnit& u = Unit(ui);
  u.busy = true;
  u.x = ClampTo(x, u.window.x1, u.window.x2);
  u.y = ClampTo(y, u.window.y1, u.window.y2);
  if (u.present) DriverSetPosition(ui, x, y);
  u.busy = false;
}

void SetMouseShape(Ui& ui, int shape) {
  MouseUnit& u = Unit(ui);
  // Out-of-range numbers take the nearest shape, so 0 gives 1 and 25 gives 19. The shape is
  // recorded even when no mouse is present.
  u.shape = ClampTo(shape, 1, kMouseShapeCount);
  if (u.present) {
    u.busy = true;
    DriverSetShape(ui, u.shape);
    u.busy = false;
  }
}

SavedMouseWindow SaveMouseWindow(Ui& ui) {
  const MouseUnit& u = Unit(ui);
  // In text modes the conversion keeps only the cell: in mode 3 an edge at 639 is saved as column
  // 80 and restored as 632. In the graphics modes listed as identity nothing is lost.
  return SavedMouseWindow{u.shape, DriverToProgramX(ui, u.window.x1),
                          DriverToProgramY(ui, u.window.y1), DriverToProgramX(ui, u.window.x2),
                          DriverToProgramY(ui, u.window.y2)};
}

void RestoreMouseWindow(Ui& ui, int shape, int x1, int y1, int x2, int y2) {
  SetMouseShape(ui, shape);
  SetMouseWindow(ui, ProgramToDriverX(ui, x1), ProgramToDriverY(ui, y1), ProgramToDriverX(ui, x2),
                 ProgramToDriverY(ui, y2));
}

// ---- Coordinates
int DriverToProgramX(Ui& ui, int x) {
  const MouseUnit& u = Unit(ui);
  const uint8_t mode = ui.bios.video_mode;
  int result = x;
  // Mode 1 with 40 columns turns x 320 into 320 / 2 / 8 = 20, then column 21 as cells count from
  // 1; mode 3 gives 41. With 64 columns or more, modes 0 and 1 take the next branch.
  if ((mode == 0 || mode == 1) && u.text_columns < 64) {
    result = x / 2 / kCellWidth;
  } else if (mode <= 3 || mode == 7) {
    result = x / kCellWidth;
  } else if (mode == 4 || mode == 5) {
    result = u.hercules ? x : x / 2;
  } else if (mode == 13 || mode == 19) {
    result = x / 2;
  }
  return u.text_cells ? result + 1 : result;
}

int DriverToProgramY(Ui& ui, int y) {
  const MouseUnit& u = Unit(ui);
  return u.text_cells ? y / kCellHeight + 1 : y;
}

int ProgramToDriverX(Ui& ui, int x) {
  const MouseUnit& u = Unit(ui);
  const uint8_t mode = ui.bios.video_mode;
  // The cell number goes back to 0-based before scaling, so column 21 in 40-column mode 1 gives 20
  // * 16 = 320. Column 0 is treated as column 1.
  if (u.text_cells) x = std::max(x - 1, 0);
  if ((mode == 0 || mode == 1) && u.text_columns < 64) return x * kCellWidth * 2;
  if (mode <= 3 || mode == 7) return x * kCellWidth;
  if (mode == 4 || mode == 5) return u.hercules ? x : x * 2;
  if (mode == 13 || mode == 19) return x * 2;
  return x;
}

int ProgramToDriverY(Ui& ui, int y) {
  const MouseUnit& u = Unit(ui);
  return u.text_cells ? std::max(y - 1, 0) * kCellHeight : y;
}

void SetHerculesPage(Ui& ui, int page) {
  // Only the mode byte and the flag change here; the window and coordinate kind follow at the next
  // MouseReset.
  MouseUnit& u = Unit(ui);
  if (page == 0 || page == 1) {
    ui.bios.video_mode = page == 0 ? kBiosModeHercPage0 : kBiosModeHercPage1;
    u.hercules = true;
  } else {
    ui.bios.video_mode = kBiosModeMonoText;
    u.hercules = false;
  }
}

// ---- Cursor picture
bool MouseCursorVisible(Ui& ui) {
  const MouseDriver& d = Driver(ui);
  return d.installed && d.hide_count == 0;
}

// Does not look at the hide count, so the caller asks MouseCursorVisible first. Pixels are clipped
// one by one, which lets the shape hang over any edge.
void DrawMouseCursor(Ui& ui, uint8_t* pixels, int width, int height, int stride, uint8_t white) {
  const MouseDriver& d = Driver(ui);
  const CursorShape& shape = MouseCursorShape(d.shape);
  const int left = d.x - shape.hot_x;
  const int top = d.y - shape.hot_y;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= height) continue;
    uint8_t* line = pixels + static_cast<ptrdiff_t>(y) * stride;
    for (int column = 0; column < 16; ++column) {
      const int x = left + column;
      if (x < 0 || x >= width) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
      const uint8_t keep = (shape.screen_mask[row] & bit) ? 0xFF : 0x00;
      const uint8_t flip = (shape.cursor_mask[row] & bit) ? white : 0x00;
      // AND first, then XOR. Mask bits 1, 0 keep the pixel, 0, 0 give index 0, 0, 1 give white,
      // and 1, 1 invert it: with white 15, index 1 becomes 14.
      line[x] = static_cast<uint8_t>((line[x] & keep) ^ flip);
    }
  }
}

}  // namespace morv
