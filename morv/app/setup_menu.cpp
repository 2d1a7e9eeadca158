#include "morv/app/setup_menu.h"

#include <cstdint>
#include <string_view>

#include "morv/app/main_screen.h"
#include "morv/app/setup_cells.h"
#include "morv/app/setup_file.h"
#include "morv/gfx/graphics.h"
#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/views/grid.h"

namespace morv {
namespace {

constexpr std::string_view kTitle = "Setup Menu:         Use Space Bar to toggle options!";
constexpr std::string_view kSavedText = "Setup Updated!";
constexpr std::string_view kNotSavedText = "Unable to update ";
// The longest text a message box holds.
constexpr size_t kMessageChars = 47;
// The beep of a key that means nothing here.
constexpr uint32_t kWrongKeyHz = 200;
constexpr uint32_t kWrongKeyMs = 200;
// Labels stand right-aligned this far left of their value's right end.
constexpr int kLabelGapPx = 80;

void DrawHelpAreaAfresh(Ui& ui) {
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
}

// The title line and the five labels, in the form viewport (area 4 inset by 5).
void DrawTitleAndLabels(Ui& ui) {
  gfx::Graphics& g = ui.g;
  const Rect area = Area(ui, kHelpArea);
  g.SetViewPort(area.x1 + 5, area.y1 + 5, area.x2 - 5, area.y2 - 5, true);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  HideMouse(ui);
  SetDrawColor(ui, gfx::kLightRed);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  g.OutTextXY(10, 11, kTitle);
  g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Bottom);
  for (int cell = kMusicCell; cell <= kNumbersCell; ++cell) {
    const FieldPlace place = FieldPlaceOf(static_cast<int>(Screen::Main), cell);
    g.OutTextXY(place.x - kLabelGapPx, place.y, SetupCellLabel(cell));
  }
  ShowMouse(ui);
  SetFullScreenViewport(ui);
}

void OpenSetupMenu(Ui& ui, GridState& grid) {
  DrawMenuItem(ui);  // the main menu loses its highlight
  HighlightArea(ui, kHelpArea);
  DrawHelpAreaAfresh(ui);
  DrawTitleAndLabels(ui);
  grid.screen = Screen::Main;
  for (int cell = 1; cell <= kSetupCells; ++cell) {
    grid.field_text[cell] = SetupValueText(ui.setup(), cell);
  }
  DrawAllFields(ui, grid);
  MoveFieldCursor(ui, grid, kMusicCell);
  ui.loop().leave_menu = false;
}

void CloseSetupMenu(Ui& ui) {
  DrawHelpAreaAfresh(ui);
  ui.menu().current_item = 3;
  HighlightMenuItem(ui, 4, DescribeMainItem);
  HighlightArea(ui, kMenuArea);
}

// Writes the settings in memory, switches included, over the setup file. The settings
// stay as they are in memory either way.
void Save(Ui& ui) {
  const std::string& file_name = ui.program.setup_file_name;
  if (UpdateSetupFile(file_name, ui.setup())) {
    ShowMessage(ui, kSavedText);
  } else {
    ShowMessage(ui, SetupNotSavedText(file_name));
  }
}

void HandleKey(Ui& ui, GridState& grid, uint16_t key) {
  const int cell = grid.current_field;
  switch (ApplySetupKey(ui.setup(), cell, key)) {
    case SetupKeyResult::kChanged:
      grid.field_text[cell] = SetupValueText(ui.setup(), cell);
      RedrawCurrentField(ui, grid);
      return;
    case SetupKeyResult::kIgnored:
      return;
    case SetupKeyResult::kOther:
      break;
  }
  switch (key) {
    case kKeyUp:
    case kKeyLeft:
      MoveFieldCursor(ui, grid, cell <= 1 ? kSetupCells : cell - 1);
      break;
    case kKeyDown:
    case kKeyRight:
      MoveFieldCursor(ui, grid, cell >= kSetupCells ? 1 : cell + 1);
      break;
    case kKeyTab:
      MoveFieldCursor(ui, grid, cell == kUpdateCell ? kMusicCell : kUpdateCell);
      break;
    case kKeyEnter:
      if (cell == kUpdateCell) {
        Save(ui);
      } else {
        MoveFieldCursor(ui, grid, cell + 1);
      }
      break;
    case kKeyEsc:
      ui.loop().leave_menu = true;
      break;
    case kKeyAltX:
      ConfirmQuit(ui);
      break;
    case kKeyAltM:
      ConfirmMainMenu(ui);
      break;
    default:  // "*" too: it would mark a value that has not changed
      Beep(ui.host, ui.setup(), kWrongKeyHz, kWrongKeyMs);
      break;
  }
}

// A latched press: on a cell it selects it ("Update" also saves); in area 3 it asks to
// quit on the strip under the box and goes back to the main menu anywhere else.
void HandlePress(Ui& ui, GridState& grid, int x, int y) {
  for (int cell = 1; cell <= kSetupCells; ++cell) {
    if (!FieldRect(ui, grid, cell).Contains(x, y)) continue;
    MoveFieldCursor(ui, grid, cell);
    if (cell == kUpdateCell) Save(ui);
    return;
  }
  if (MainQuitStripRect(ui).Contains(x, y)) {
    ConfirmQuit(ui);
  } else if (Area(ui, kMenuArea).Contains(x, y)) {
    ui.loop().leave_menu = true;
  }
}

}  // namespace

std::string SetupNotSavedText(const std::string& setup_file_name) {
  const std::string whole = std::string(kNotSavedText) + setup_file_name;
  if (whole.size() <= kMessageChars) return whole;
  constexpr std::string_view kCut = "...";
  const size_t kept = kMessageChars - kNotSavedText.size() - kCut.size();
  return std::string(kNotSavedText) + std::string(kCut) +
         setup_file_name.substr(setup_file_name.size() - kept);
}

void RunSetupMenu(Ui& ui, GridState& grid) {
  const LoopFlags& loop = ui.loop();
  OpenSetupMenu(ui, grid);
  while (!loop.leave_menu) {
    bool busy = false;
    if (PollKey(ui)) {
      busy = true;
      HandleKey(ui, grid, ui.keys().last_key);
    }
    if (!loop.leave_menu && MousePresent(ui) && MouseClicked(ui)) {
      busy = true;
      HandlePress(ui, grid, DriverToProgramX(ui, ClickX(ui)), DriverToProgramY(ui, ClickY(ui)));
    }
    if (!busy) IdleWait(ui);
  }
  // Quitting ends the program without redrawing the main screen.
  if (!loop.quit_program) CloseSetupMenu(ui);
}

}  // namespace morv
