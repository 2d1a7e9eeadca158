#include "morv/ui/mouse.h"

#include <algorithm>

#include "morv/dos/bios.h"
#include "morv/dos/exit_chain.h"
#include "morv/dos/host_access.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/toolkit_state.h"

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

MouseDriver& Driver() {
  return Toolkit().mouse.driver;
}

MouseUnit& Unit() {
  return Toolkit().mouse.unit;
}

void NoteCursorChange() {
  const MouseDriver& d = Driver();
  CursorPicture now{MouseCursorVisible(), d.x, d.y, d.shape};
  if (!now.visible) now = CursorPicture{};
  if (now == Toolkit().mouse.last_picture) return;
  Toolkit().mouse.last_picture = now;
  if (HasHost()) Host().Present();
}

// ---- The driver's functions (numbered as the interrupt 33h functions they stand for).
uint16_t DriverReset(const Rect& screen) {  // function 0
  MouseDriver& d = Driver();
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
  NoteCursorChange();
  return kDriverInstalled;
}

void DriverShow() {  // function 1
  MouseDriver& d = Driver();
  if (d.hide_count < 0) ++d.hide_count;
  NoteCursorChange();
}

void DriverHide() {  // function 2
  --Driver().hide_count;
  NoteCursorChange();
}

void DriverPlaceCursor(int x, int y) {
  MouseDriver& d = Driver();
  d.x = ClampTo(x, d.min_x, d.max_x);
  d.y = ClampTo(y, d.min_y, d.max_y);
  NoteCursorChange();
}

void DriverSetPosition(int x, int y) {  // function 4: the cursor stays there until a move
  Driver().pointer_known = false;
  DriverPlaceCursor(x, y);
}

void DriverSetRange(int& lo, int& hi, int a, int b) {  // functions 7 and 8
  lo = std::min(a, b);
  hi = std::max(a, b);
}

void DriverSetShape(int shape) {  // function 9
  Driver().shape = shape;
  NoteCursorChange();
}

void DriverTakeEvent(const host::MouseEvent& event) {
  MouseDriver& d = Driver();
  d.pointer_known = true;
  d.pointer_x = event.x;
  d.pointer_y = event.y;
  d.x = ClampTo(event.x, d.min_x, d.max_x);
  d.y = ClampTo(event.y, d.min_y, d.max_y);
  d.buttons = event.buttons;
  NoteCursorChange();
}

// One look at the driver (function 3): the position, and a press latched when the
// button state changed to a non-zero value.
void PollStep() {
  MouseUnit& u = Unit();
  u.busy = true;
  if (u.present) {
    const MouseDriver& d = Driver();
    u.previous_x = u.x;
    u.previous_y = u.y;
    u.x = d.x;
    u.y = d.y;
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

void MouseExitHandler() {
  MouseUnit& u = Unit();
  if (u.cursor_shown) HideMouse();
  if (u.hercules) SetHerculesPage(-1);
  if (u.poll_installed) SetMousePoll(false);
}

bool IsTextMode(uint8_t mode) {
  return mode < 4 || mode == 7;
}

}  // namespace

// ---- State
bool MousePresent() {
  return Unit().present;
}
int MouseX() {
  return Unit().x;
}
int MouseY() {
  return Unit().y;
}
int ClickX() {
  return Unit().click_x;
}
int ClickY() {
  return Unit().click_y;
}
uint16_t MousePressButtons() {
  return Unit().press_buttons;
}
int MouseHideLevel() {
  return Unit().hide_level;
}
int MouseShape() {
  return Unit().shape;
}
bool MouseHercules() {
  return Unit().hercules;
}
Rect MouseWindow() {
  return Unit().window;
}
bool MousePollInstalled() {
  return Unit().poll_installed;
}

// ---- Life
void StartMouseUnit(ExitChain& exit_chain) {
  MouseUnit& u = Unit();
  u = MouseUnit{};
  Driver() = MouseDriver{};
  exit_chain.Install(MouseExitHandler);
  MouseReset();
}

void MouseReset() {
  MouseUnit& u = Unit();
  u.busy = true;
  u.hide_level = -1;
  u.cursor_shown = false;
  u.shape = kDefaultMouseShape;
  u.latch = false;
  u.press_buttons = u.previous_buttons = 0;
  u.x = u.y = u.previous_x = u.previous_y = 0;
  u.click_x = u.click_y = 0;

  const BiosVideoData& bios = BiosVideo();
  u.text_columns = bios.columns == 0 ? 80 : bios.columns;
  u.text_rows = bios.rows_minus_one == 0 ? 25 : bios.rows_minus_one + 1;
  u.window = Rect{0, 0, 639, 199};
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
    if (bios.video_mode == 15 || bios.video_mode == 16) u.window.y2 = 349;
    if (bios.video_mode == 17 || bios.video_mode == 18) u.window.y2 = 479;
  }

  u.present = false;
  if (!Driver().installed) return;  // no driver: busy stays set, nothing polls it
  u.present = DriverReset(u.window) == kDriverInstalled && !u.forced_absent;
  if (u.present) {
    u.x = Driver().x;
    u.y = Driver().y;
  } else {
    const gfx::Graphics& g = gfx::G();
    u.x = (g.initialized() ? g.GetMaxX() : 639) / 2;
    u.y = (g.initialized() ? g.GetMaxY() : 349) / 2;
  }
  u.previous_x = u.x;
  u.previous_y = u.y;
  u.busy = false;
}

void SetMousePoll(bool installed) {
  Unit().poll_installed = installed;
}

void MarkMouseAbsent() {
  Unit().forced_absent = true;
  Unit().present = false;
}

void MousePoll() {
  MouseUnit& u = Unit();
  bool had_event = false;
  // The driver follows the pointer whether or not anyone looks; the poll sees every
  // change in order, so a press and release between two looks is still latched.
  while (HasHost()) {
    const std::optional<host::MouseEvent> event = Host().PollMouse();
    if (!event) break;
    had_event = true;
    DriverTakeEvent(*event);
    if (u.poll_installed && !u.busy) PollStep();
  }
  if (!had_event && u.poll_installed && !u.busy) PollStep();
}

// ---- Operations
bool MouseClicked() {
  MousePoll();
  MouseUnit& u = Unit();
  const bool clicked = u.latch;
  u.latch = false;
  return clicked;
}

void ShowMouse() {
  MouseUnit& u = Unit();
  const bool was_busy = u.busy;
  u.busy = true;
  if (u.hide_level < 0) ++u.hide_level;
  if (u.present) {
    DriverShow();
    u.cursor_shown = true;
  }
  u.busy = was_busy;
}

void HideMouse() {
  MouseUnit& u = Unit();
  const bool was_busy = u.busy;
  u.busy = true;
  --u.hide_level;
  u.cursor_shown = false;
  if (u.present) DriverHide();
  u.busy = was_busy;
}

bool InRect(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void SetMouseWindow(int x1, int y1, int x2, int y2) {
  MouseUnit& u = Unit();
  u.busy = true;
  u.window = Rect{x1, y1, x2, y2};
  if (u.present) {
    MouseDriver& d = Driver();
    DriverSetRange(d.min_x, d.max_x, x1, x2);
    DriverSetRange(d.min_y, d.max_y, y1, y2);
    // The cursor goes to the pointer (clamped to the new range) at once, not at its next
    // move: after a box that held it at the box's edge it is drawn where the mouse is.
    DriverPlaceCursor(d.pointer_known ? d.pointer_x : d.x, d.pointer_known ? d.pointer_y : d.y);
  }
  u.busy = false;
}

void SetMousePos(int x, int y) {
  MouseUnit& u = Unit();
  u.busy = true;
  u.x = ClampTo(x, u.window.x1, u.window.x2);
  u.y = ClampTo(y, u.window.y1, u.window.y2);
  if (u.present) DriverSetPosition(x, y);
  u.busy = false;
}

void SetMouseShape(int shape) {
  MouseUnit& u = Unit();
  u.shape = ClampTo(shape, 1, kMouseShapeCount);
  if (u.present) {
    u.busy = true;
    DriverSetShape(u.shape);
    u.busy = false;
  }
}

SavedMouseWindow SaveMouseWindow() {
  const MouseUnit& u = Unit();
  return SavedMouseWindow{u.shape, DriverToProgramX(u.window.x1), DriverToProgramY(u.window.y1),
                          DriverToProgramX(u.window.x2), DriverToProgramY(u.window.y2)};
}

void RestoreMouseWindow(int shape, int x1, int y1, int x2, int y2) {
  SetMouseShape(shape);
  SetMouseWindow(ProgramToDriverX(x1), ProgramToDriverY(y1), ProgramToDriverX(x2),
                 ProgramToDriverY(y2));
}

// ---- Coordinates
int DriverToProgramX(int x) {
  const MouseUnit& u = Unit();
  const uint8_t mode = BiosVideo().video_mode;
  int result = x;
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

int DriverToProgramY(int y) {
  const MouseUnit& u = Unit();
  return u.text_cells ? y / kCellHeight + 1 : y;
}

int ProgramToDriverX(int x) {
  const MouseUnit& u = Unit();
  const uint8_t mode = BiosVideo().video_mode;
  if (u.text_cells) x = std::max(x - 1, 0);
  if ((mode == 0 || mode == 1) && u.text_columns < 64) return x * kCellWidth * 2;
  if (mode <= 3 || mode == 7) return x * kCellWidth;
  if (mode == 4 || mode == 5) return u.hercules ? x : x * 2;
  if (mode == 13 || mode == 19) return x * 2;
  return x;
}

int ProgramToDriverY(int y) {
  const MouseUnit& u = Unit();
  return u.text_cells ? std::max(y - 1, 0) * kCellHeight : y;
}

void SetHerculesPage(int page) {
  MouseUnit& u = Unit();
  if (page == 0 || page == 1) {
    BiosVideo().video_mode = page == 0 ? kBiosModeHercPage0 : kBiosModeHercPage1;
    u.hercules = true;
  } else {
    BiosVideo().video_mode = kBiosModeMonoText;
    u.hercules = false;
  }
}

// ---- Cursor picture
bool MouseCursorVisible() {
  const MouseDriver& d = Driver();
  return d.installed && d.hide_count == 0;
}

void DrawMouseCursor(uint8_t* pixels, int width, int height, int stride, uint8_t white) {
  const MouseDriver& d = Driver();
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
      line[x] = static_cast<uint8_t>((line[x] & keep) ^ flip);
    }
  }
}

}  // namespace morv
