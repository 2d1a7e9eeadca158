#include "morv/design/sample_design.h"

#include <array>
#include <cstdint>
#include <string>

#include "morv/base/loop_flags.h"
#include "morv/base/program_random.h"
#include "morv/base/program_state.h"
#include "morv/design/box_drawing.h"
#include "morv/design/box_population.h"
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

// The item whose method is on the screen (0 when none is being carried out).
int chosen_item = 0;

enum class WaitChoice {
  kGoOn,             // Enter: start (or repeat) the selection
  kMoreInformation,  // F6: the method's page
  kBackToMenu,       // Esc: back to the menu box
  kLeave,            // Alt-X or Alt-M answered YES: the tutorial ends
};

// The three help-line spots of area 4: rows 30, 20 and 10 pixels above its bottom edge.
bool InHelpSpot(int x, int y, int first_above_bottom, int last_above_bottom) {
  SelectArea(kHelpArea);
  return InRect(x, y, AreaRect.left + 5, AreaRect.bottom - first_above_bottom, AreaRect.left + 300,
                AreaRect.bottom - last_above_bottom);
}

// Waits for the student's answer while a method's texts are in area 4.
WaitChoice WaitForChoice(bool selection_done) {
  for (;;) {
    std::optional<uint16_t> key;
    if (PollKey()) {
      key = LastKey;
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
  NewBoxValues(Boxes, ProgramRandom());
  DrawAllBoxes(MethodColouring(method));
}

// The selection, the two beeps and the calculated results.
void RunSelection(int method) {
  SelectSample(method);
  Beep(50, 200);
  Beep(100, 200);
  WriteCalculatedResults(PopulationAverage(Boxes), SampleAverage(Boxes, SampleBoxes));
}

// Area 4 after a selection: how many samples the method can draw, and the three keys.
void ShowSelectionDone(int method) {
  DrawAreaBox(kHelpArea);
  SelectArea(kHelpArea);
  const int x = AreaRect.left + ScreenXOffset + 10;
  HideMouse();
  SetFullScreenViewport();
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(14);
  g().OutTextXY(x, AreaRect.top + 38,
                std::string(PossibleSamples(method)) + std::string(kPossibleSamplesTail));
  if (method == kReplicatedSystematic || method == kThinZone) {
    g().OutTextXY(x, AreaRect.top + 60, kReplicatesLine);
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
  const int item = chosen_item != 0 ? chosen_item : CurrentItem;
  CurrentItem = 0;  // so that the highlight is drawn again on the same item
  HighlightDesignItem(item);
  chosen_item = 0;
}

void CarryOutMethod(int method) {
  chosen_item = method;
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
        NewBoxValues(Boxes, ProgramRandom());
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
  SetFullScreenViewport();
  SelectArea(kHelpArea);
  HideMouse();
  g().SetFillStyle(gfx::kSolidFill, AreaFillColor());
  g().Bar(AreaRect.left + 15, AreaRect.top + 20, AreaRect.right - 5, AreaRect.top + 50);
  g().SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g().SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
  SetDrawColor(11);
  const int centre = AreaRect.left + (AreaRect.right - AreaRect.left) / 2;
  const std::array<std::string_view, 2> lines = DesignItemDescription(item);
  g().OutTextXY(centre, AreaRect.top + 30, lines[0]);
  g().OutTextXY(centre, AreaRect.top + 40, lines[1]);
  ShowMouse();
}

void HighlightDesignItem(int item) {
  HighlightMenuItem(item, DescribeDesignItem);
}

std::optional<uint16_t> DesignWaitClickKey(int x, int y, bool selection_done) {
  HotSpotRect(kQuitHotSpot);
  if (ItemRect.Contains(x, y)) return kKeyAltX;
  HotSpotRect(kMainMenuHotSpot);
  if (ItemRect.Contains(x, y)) return kKeyAltM;
  SelectArea(kMenuArea);
  if (InRect(x, y, AreaRect.left, AreaRect.top, AreaRect.right, AreaRect.bottom)) return kKeyEsc;
  if (selection_done && InHelpSpot(x, y, 38, 27)) return kKeyEnter;
  if (InHelpSpot(x, y, 26, 15)) return selection_done ? kKeyF6 : kKeyEnter;
  if (InHelpSpot(x, y, 14, 3)) return kKeyEsc;
  return std::nullopt;
}

void SelectSample(int method) {
  SelectSampleBoxes(method, Boxes, SampleBoxes, ProgramRandom());
  const int colouring = MethodColouring(method);
  for (int k = 1; k <= kSampleSize; ++k) {
    const int box = SampleBoxes[k];
    WritePanelLine(k + 4, ResultRowText(k, box, Boxes[box].value));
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
  CurrentItem = 2;
  chosen_item = 0;
  MarkerItem = 2;
  ActiveArea = kUpperHalf;
  MenuKind = 1;
  BuildScreen(DrawDesignAreas);
  HighlightDesignItem(1);

  MenuLoopSpec menu;
  menu.item_count = kDesignItems;
  menu.describe = DescribeDesignItem;
  menu.choose = CarryOutDesignChoice;
  menu.on_key = [](uint16_t key) {
    if (key != kKeyF6) return false;
    if (MarkerItem >= 1 && MarkerItem <= kMethodCount) ShowMethodPage(MarkerItem);
    return true;
  };
  menu.leave = [] { return LeaveSubsystem || QuitProgram; };
  menu.escape = EscapeAction::kMainMenu;
  menu.footer = FooterStrips::kQuitAndMainMenu;
  menu.right_is_enter = true;
  MenuLoop(menu);
}

}  // namespace morv
