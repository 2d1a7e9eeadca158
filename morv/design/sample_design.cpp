#include "morv/design/sample_design.h"

#include <array>
#include <cstdint>
#include <string>

#include "morv/base/program_random.h"
#include "morv/base/program_state.h"
#include "morv/design/box_drawing.h"
#include "morv/design/box_population.h"
#include "morv/design/design_state.h"
#include "morv/design/design_texts.h"
#include "morv/design/method_pages.h"
#include "morv/dos/host_access.h"
#include "morv/gfx/graphics.h"
#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

gfx::Graphics& g() {
  return gfx::G();
}

enum class WaitChoice {
  kGoOn,             // Enter: start (or repeat) the selection
  kMoreInformation,  // F6: the method's page
  kBackToMenu,       // Esc: back to the menu box
  kLeave,            // Alt-X or Alt-M answered YES: the tutorial ends
};

// The three help-line spots of area 4: rows 30, 20 and 10 pixels above its bottom edge.
bool InHelpSpot(int x, int y, int first_above_bottom, int last_above_bottom) {
  const Rect area = Area(kHelpArea);
  return InRect(x, y, area.x1 + 5, area.y2 - first_above_bottom, area.x1 + 300,
                area.y2 - last_above_bottom);
}

// Waits for the student's answer while a method's texts are in area 4.
WaitChoice WaitForChoice(bool selection_done) {
  for (;;) {
    if (Loop().close_requested) return WaitChoice::kLeave;
    std::optional<uint16_t> key;
    if (PollKey()) {
      key = Keys().last_key;
    } else if (MousePresent() && MouseClicked()) {
      key = DesignWaitClickKey(DriverToProgramX(ClickX()), DriverToProgramY(ClickY()),
                               selection_done);
    } else {
      IdleWait();
      continue;
    }
    if (!key) continue;
    switch (*key) {
      case kKeyEnter:
        return WaitChoice::kGoOn;
      case kKeyF6:
        if (selection_done) return WaitChoice::kMoreInformation;
        break;
      case kKeyEsc:
        return WaitChoice::kBackToMenu;
      case kKeyAltX:
        if (ConfirmQuit()) return WaitChoice::kLeave;
        break;
      case kKeyAltM:
        if (ConfirmMainMenu()) return WaitChoice::kLeave;
        break;
      default:
        break;
    }
  }
}

// Fresh values and untaken boxes, all drawn unmarked in the method's colouring.
void NewPopulation(int method) {
  NewBoxValues(Design().boxes, ProgramRandom());
  DrawAllBoxes(MethodColouring(method));
}

// The selection, the two beeps and the calculated results.
void RunSelection(int method) {
  SelectSample(method);
  Beep(50, 200);
  Beep(100, 200);
  WriteCalculatedResults(PopulationAverage(Design().boxes),
                         SampleAverage(Design().boxes, Design().sample_boxes));
}

// Area 4 after a selection: how many samples the method can draw, and the three keys.
void ShowSelectionDone(int method) {
  DrawAreaBox(kHelpArea);
  const Rect area = Area(kHelpArea);
  const int x = area.x1 + Display().screen_x_offset + 10;
  HideMouse();
  SetFullScreenViewport();
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(gfx::kYellow);
  g().OutTextXY(x, area.y1 + 38,
                std::string(PossibleSamples(method)) + std::string(kPossibleSamplesTail));
  if (method == kReplicatedSystematic || method == kThinZone) {
    g().OutTextXY(x, area.y1 + 60, kReplicatesLine);
  }
  ShowMouse();
  WriteDesignHelpLine(30, kRepeatSamplingLine);
  WriteDesignHelpLine(20, kMoreInformationLine);
  WriteDesignHelpLine(10, kReturnToMenuLine);
}

// The focus comes back to the menu box: its frame, area 4's help lines, and the chosen
// item highlighted again with its description.
void ReturnToMenuBox() {
  HighlightArea(kMenuArea);
  DrawAreaBox(kHelpArea);
  DrawStandardHelpLines();
  const int item = Design().chosen_item != 0 ? Design().chosen_item : Menu().current_item;
  Menu().current_item = 0;  // so that the highlight is drawn again on the same item
  HighlightDesignItem(item);
  Design().chosen_item = 0;
}

void CarryOutMethod(int method) {
  Design().chosen_item = method;
  HighlightArea(kHelpArea);
  MarkMenuItem(method);
  HighlightDesignItem(method);
  DrawMenuItem();

  DrawAreaBox(kUpperHalf);
  NewPopulation(method);
  DrawResultsPanel(PanelIntroduction());
  ShowMethodText(method);
  if (WaitForChoice(false) != WaitChoice::kGoOn) {
    ReturnToMenuBox();
    return;
  }

  DrawResultsPanel(ResultsHeader());
  RunSelection(method);
  ShowSelectionDone(method);
  for (;;) {
    switch (WaitForChoice(true)) {
      case WaitChoice::kGoOn:
        DrawAreaBox(kUpperHalf);
        NewBoxValues(Design().boxes, ProgramRandom());
        DrawResultsPanel(ResultsHeader());
        DrawAllBoxes(MethodColouring(method));
        RunSelection(method);
        break;
      case WaitChoice::kMoreInformation:
        ShowMethodPage(method);
        ReturnToMenuBox();
        return;
      case WaitChoice::kBackToMenu:
      case WaitChoice::kLeave:
        ReturnToMenuBox();
        return;
    }
  }
}

void DrawDesignAreas() {
  DrawAreaBox(kMenuArea);
  DrawScreenTitle(kMenuArea, "SAMPLE DESIGN", kSubsystemKeyLine);
  DrawAreaBox(kHelpArea);
  DrawStandardHelpLines();
  DrawAreaBox(kUpperHalf);
  HighlightArea(kMenuArea);
  DrawMenuBox();
  NewPopulation(0);
  DrawResultsPanel(PanelIntroduction());
}

}  // namespace

void DescribeDesignItem(int item) {
  const std::array<std::string_view, 2> lines = DesignItemDescription(item);
  DrawItemDescription(lines[0], lines[1], true);
}

void HighlightDesignItem(int item) {
  HighlightMenuItem(item, DescribeDesignItem);
}

std::optional<uint16_t> DesignWaitClickKey(int x, int y, bool selection_done) {
  if (HotSpotRect(kQuitHotSpot).Contains(x, y)) return kKeyAltX;
  if (HotSpotRect(kMainMenuHotSpot).Contains(x, y)) return kKeyAltM;
  const Rect area = Area(kMenuArea);
  if (InRect(x, y, area.x1, area.y1, area.x2, area.y2)) return kKeyEsc;
  if (selection_done && InHelpSpot(x, y, 38, 27)) return kKeyEnter;
  if (InHelpSpot(x, y, 26, 15)) return selection_done ? kKeyF6 : kKeyEnter;
  if (InHelpSpot(x, y, 14, 3)) return kKeyEsc;
  return std::nullopt;
}

void SelectSample(int method) {
  SelectSampleBoxes(method, Design().boxes, Design().sample_boxes, ProgramRandom());
  const int colouring = MethodColouring(method);
  for (int k = 1; k <= kSampleSize; ++k) {
    const int box = Design().sample_boxes[k];
    WritePanelLine(k + 4, ResultRowText(k, box, Design().boxes[box].value));
    DrawBox(box, MemberMark(method, k), colouring);
  }
}

void CarryOutDesignChoice(int item) {
  if (item >= 1 && item <= kMethodCount) {
    CarryOutMethod(item);
  } else if (item == kSamplingDistributionItem) {
    RunSamplingDistribution();
  }
}

void RunSampleDesign() {
  SeedProgramRandom(ProgramSeed());
  Menu().current_item = 2;
  Design().chosen_item = 0;
  Menu().marker_item = 2;
  Display().active_area = kUpperHalf;
  Menu().menu_kind = 1;
  BuildScreen(DrawDesignAreas);
  HighlightDesignItem(1);

  MenuLoopOptions menu;
  menu.item_count = kDesignItems;
  menu.describe = DescribeDesignItem;
  menu.choose = CarryOutDesignChoice;
  menu.on_key = [](uint16_t key) {
    if (key != kKeyF6) return false;
    if (Menu().marker_item >= 1 && Menu().marker_item <= kMethodCount)
      ShowMethodPage(Menu().marker_item);
    return true;
  };
  menu.leave = [] { return Loop().leave_subsystem || Loop().quit_program; };
  menu.escape = EscapeAction::kMainMenu;
  menu.footer = FooterStrips::kQuitAndMainMenu;
  menu.right_is_enter = true;
  MenuLoop(menu);
}

}  // namespace morv
