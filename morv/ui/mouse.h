// The mouse unit: the program's view of a Microsoft-compatible mouse driver.
//
// The driver here is our own: it follows the host's pointer (host::Platform::PollMouse)
// and draws its cursor over the composed display frame. The program never waits for the
// mouse: MousePoll (called by the key polling and by MouseClicked) takes every mouse
// change the host has queued, in order, keeping the current position and latching each
// button press, so no press between two looks of the program is lost.
//
// Coordinates: "driver" coordinates are what the driver reports; the program compares
// positions after the driver-to-program conversion. In the graphics modes the program
// uses (640 x 350, and the 720 x 348 Hercules screen) both are 0-based screen pixels.
#pragma once

#include <array>
#include <cstdint>
#include "morv/base/rect.h"
#include "morv/dos/exit_chain.h"
#include "morv/ui/ui_fwd.h"

namespace morv {

// ---- Cursor shapes: 16 x 16 screen (AND) and cursor (XOR) masks, the leftmost pixel in
// the highest bit, and the hot spot relative to the shape's top-left corner.
inline constexpr int kMouseShapeCount = 19;
inline constexpr int kDefaultMouseShape = 1;
inline constexpr int kOpenHandShape = 11;
inline constexpr int kHourglassShape = 12;
inline constexpr int kQuestionShape = 19;

struct CursorShape {
  std::array<uint16_t, 16> screen_mask{};
  std::array<uint16_t, 16> cursor_mask{};
  int hot_x = 0;
  int hot_y = 0;
};
// Shape n (clamped to 1..19).
const CursorShape& MouseCursorShape(int shape);

// ---- State
bool MousePresent(Ui& ui);  // driver installed and the user allows the mouse
int MouseX(Ui& ui);         // current position, driver coordinates
int MouseY(Ui& ui);
int ClickX(Ui& ui);  // position of the last latched press
int ClickY(Ui& ui);
uint16_t MousePressButtons(Ui& ui);  // button state at the last latched press
int MouseHideLevel(Ui& ui);          // -1 after a reset; the cursor shows at 0
int MouseShape(Ui& ui);              // 1..19
bool MouseHercules(Ui& ui);          // the BIOS mode byte is set for the Hercules screen

Rect MouseWindow(Ui& ui);  // the movement window, driver coordinates

// ---- The unit's life
// Unit start: installs the unit's exit handler on the run's chain and resets the mouse.
// The handler works on ui, which must outlive the chain's run.
void StartMouseUnit(Ui& ui, ExitChain& exit_chain);
// (Re)initialises the unit and the driver; the geometry follows the BIOS video mode.
void MouseReset(Ui& ui);
// Hooks the poll in or out (in place of the timer tick). Twice in or out does nothing.
void SetMousePoll(Ui& ui, bool installed);
bool MousePollInstalled(Ui& ui);
// The user switched the mouse off: absent for the rest of the run, never polled.
void MarkMouseAbsent(Ui& ui);
// Takes the host's queued mouse changes, latching presses. Cheap when nothing changed.
void MousePoll(Ui& ui);

// ---- Operations
// True when a press was latched since the last call; clears the latch.
bool MouseClicked(Ui& ui);
void HideMouse(Ui& ui);
void ShowMouse(Ui& ui);
// x1 <= x <= x2 and y1 <= y <= y2, edges included.
bool InRect(int x, int y, int x1, int y1, int x2, int y2);
void SetMouseWindow(Ui& ui, int x1, int y1, int x2, int y2);
// Stores the position clamped to the window; the driver gets the values as given.
void SetMousePos(Ui& ui, int x, int y);
void SetMouseShape(Ui& ui, int shape);

struct SavedMouseWindow {
  int shape = kDefaultMouseShape;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // program coordinates
};
SavedMouseWindow SaveMouseWindow(Ui& ui);
void RestoreMouseWindow(Ui& ui, int shape, int x1, int y1, int x2, int y2);

// Driver <-> program coordinates, by BIOS video mode (identity in the graphics modes).
int DriverToProgramX(Ui& ui, int x);
int DriverToProgramY(Ui& ui, int y);
int ProgramToDriverX(Ui& ui, int x);
int ProgramToDriverY(Ui& ui, int y);

// The Hercules trick: page 0 or 1 sets the BIOS mode byte to 6 or 5 (the driver then
// covers the 720 x 348 screen); any other page sets it back to 7 (monochrome text).
void SetHerculesPage(Ui& ui, int page);

// ---- The driver's cursor, drawn over the composed frame (never on the pages).
bool MouseCursorVisible(Ui& ui);
// Draws the cursor into a frame of palette indices; `white` is the brightest index.
void DrawMouseCursor(Ui& ui, uint8_t* pixels, int width, int height, int stride, uint8_t white);

}  // namespace morv
