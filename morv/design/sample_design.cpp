/*
 * Runs the sample-design tutorial. RunSampleDesign seeds the generator, builds the screen and
 * hands control to MenuLoop, which calls back into CarryOutDesignChoice for a chosen item. A
 * selection method then runs its own inner loop in CarryOutMethod: new box values, an explanation,
 * a wait for the student, the selection, and repeats until the student goes back. The boxes and
 * the last sample live in DesignState, and the menu's position in the Ui, so ReturnToMenuBox has
 * to bring both back in step before the menu loop goes on.
 */
#include "morv/design/sample_design.h"

#include <array>
#include <cstdint>
#include <string>

#include "morv/base/program_state.h"
#include "morv/design/box_drawing.h"
#include "morv/design/box_population.h"
#include "morv/design/design_texts.h"
#include "morv/design/method_pages.h"
#include "morv/dos/program_seed.h"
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

enum class WaitChoice {
  kGoOn,             // Enter: start (or repeat) the selection
  kMoreInformation,  // F6: the method's page
  kBackToMenu,       // Esc: back to the menu box
  kLeave,            // Alt-X or Alt-M answered YES: the tutorial ends
};

// The three help-line spots of area 4: rows 30, 20 and 10 pixels above its bottom edge.
bool InHelpSpot(Ui& ui, int x, int y, int first_above_bottom, int last_above_bottom) {
  // The limits count upwards from the bottom edge, so the first one, the larger, is the spot's
  // upper edge.
  const Rect area = Area(ui, kHelpArea);
  return InRect(x, y, area.x1 + 5, area.y2 - first_above_bottom, area.x1 + 300,
                area.y2 - last_above_bottom);
}

// Waits for the student's answer while a method's texts are in area 4.
WaitChoice WaitForChoice(Ui& ui, bool selection_done) {
  for (;;) {
    // Looked at in each round before any input, so a closing window ends the wait without a
    // question.
    if (ui.loop().close_requested) return WaitChoice::kLeave;
    std::optional<uint16_t> key;
    if (PollKey(ui)) {
      key = ui.keys().last_key;
    } else if (MousePresent(ui) && MouseClicked(ui)) {
      // A click is turned into the key it stands for, so that keys and mouse share the switch
      // below; a click elsewhere gives no key and the wait goes on.
      key = DesignWaitClickKey(ui, DriverToProgramX(ui, ClickX(ui)),
                               DriverToProgramY(ui, ClickY(ui)), selection_done);
    } else {
      IdleWait(ui);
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
        // When the student declines, the wait simply continues with the screen's texts in place.
        if (ConfirmQuit(ui)) return WaitChoice::kLeave;
        break;
      case kKeyAltM:
        if (ConfirmMainMenu(ui)) return WaitChoice::kLeave;
        break;
      default:
        break;
    }
  }
}

// Fresh values and untaken boxes, all drawn unmarked in the method's colouring.
void NewPopulation(Ui& ui, DesignState& design, int method) {
  NewBoxValues(design.boxes, ui.program.random);
  DrawAllBoxes(ui, design.boxes, MethodColouring(method));
}

// The selection, the two beeps and the calculated results.
void RunSelection(Ui& ui, DesignState& design, int method) {
  SelectSample(ui, design, method);
  Beep(ui.host, ui.setup(), 50, 200);
  Beep(ui.host, ui.setup(), 100, 200);
  // The averages come last because the sample's average needs the box numbers that SelectSample
  // has just stored.
  WriteCalculatedResults(ui, PopulationAverage(design.boxes),
                         SampleAverage(design.boxes, design.sample_boxes));
}

// Area 4 after a selection: how many samples the method can draw, and the three keys.
void ShowSelectionDone(Ui& ui, int method) {
  gfx::Graphics& g = ui.g;
  DrawAreaBox(ui, kHelpArea);
  const Rect area = Area(ui, kHelpArea);
  const int x = area.x1 + ui.display().screen_x_offset + 10;
  HideMouse(ui);
  SetFullScreenViewport(ui);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  SetDrawColor(ui, gfx::kYellow);
  g.OutTextXY(x, area.y1 + 38,
              std::string(PossibleSamples(method)) + std::string(kPossibleSamplesTail));
  if (method == kReplicatedSystematic || method == kThinZone) {
    g.OutTextXY(x, area.y1 + 60, kReplicatesLine);
  }
  ShowMouse(ui);
  WriteDesignHelpLine(ui, 30, kRepeatSamplingLine);
  WriteDesignHelpLine(ui, 20, kMoreInformationLine);
  WriteDesignHelpLine(ui, 10, kReturnToMenuLine);
}

// The focus comes back to the menu box: its frame, area 4's help lines, and the chosen
// item highlighted again with its description.
void ReturnToMenuBox(Ui& ui, DesignState& design) {
  HighlightArea(ui, kMenuArea);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  // Read before current_item is cleared below, as it may be the only record of the item when no
  // method was being carried out.
  const int item = design.chosen_item != 0 ? design.chosen_item : ui.menu().current_item;
  ui.menu().current_item = 0;  // so that the highlight is drawn again on the same item
  HighlightDesignItem(ui, item);
  design.chosen_item = 0;
}

void CarryOutMethod(Ui& ui, DesignState& design, int method) {
  // Set before anything can return, since ReturnToMenuBox uses it to find the item to highlight.
  design.chosen_item = method;
  HighlightArea(ui, kHelpArea);
  MarkMenuItem(ui, method);
  HighlightDesignItem(ui, method);
  DrawMenuItem(ui);

  DrawAreaBox(ui, kUpperHalf);
  NewPopulation(ui, design, method);
  DrawResultsPanel(ui, PanelIntroduction());
  ShowMethodText(ui, method);
  // Any answer but Enter goes back the same way, leaving included: menu.leave looks at the loop's
  // flags, not at this result.
  if (WaitForChoice(ui, false) != WaitChoice::kGoOn) {
    ReturnToMenuBox(ui, design);
    return;
  }

  DrawResultsPanel(ui, ResultsHeader());
  RunSelection(ui, design, method);
  ShowSelectionDone(ui, method);
  for (;;) {
    switch (WaitForChoice(ui, true)) {
      case WaitChoice::kGoOn:
        DrawAreaBox(ui, kUpperHalf);
        // A repeat draws from a new population, not from the old one again. This call also frees
        // the boxes taken by the last sample, so it must come before RunSelection.
        NewBoxValues(design.boxes, ui.program.random);
        DrawResultsPanel(ui, ResultsHeader());
        DrawAllBoxes(ui, design.boxes, MethodColouring(method));
        RunSelection(ui, design, method);
        break;
      case WaitChoice::kMoreInformation:
        // The page covers the boxes and the panel, so the method ends here; another sample has to
        // start from the menu.
        ShowMethodPage(ui, method);
        ReturnToMenuBox(ui, design);
        return;
      case WaitChoice::kBackToMenu:
      case WaitChoice::kLeave:
        ReturnToMenuBox(ui, design);
        return;
    }
  }
}

void DrawDesignAreas(Ui& ui, DesignState& design) {
  DrawAreaBox(ui, kMenuArea);
  DrawScreenTitle(ui, kMenuArea, "SAMPLE DESIGN", kSubsystemKeyLine);
  DrawAreaBox(ui, kHelpArea);
  DrawStandardHelpLines(ui);
  DrawAreaBox(ui, kUpperHalf);
  HighlightArea(ui, kMenuArea);
  DrawMenuBox(ui);
  NewPopulation(ui, design, 0);
  DrawResultsPanel(ui, PanelIntroduction());
}

}  // namespace

void DescribeDesignItem(Ui& ui, int item) {
  const std::array<std::string_view, 2> lines = DesignItemDescription(item);
  DrawItemDescription(ui, lines[0], lines[1], true);
}

void HighlightDesignItem(Ui& ui, int item) {
  HighlightMenuItem(ui, item, DescribeDesignItem);
}

std::optional<uint16_t> DesignWaitClickKey(Ui& ui, int x, int y, bool selection_done) {
  // Turns a click into a key by where it falls, with the bands following the lines on the screen.
  // Twenty pixels above the area's bottom means Enter while the short text is shown and F6 after a
  // selection; thirty pixels above means Enter after a selection and nothing before it.
  if (HotSpotRect(ui, kQuitHotSpot).Contains(x, y)) return kKeyAltX;
  if (HotSpotRect(ui, kMainMenuHotSpot).Contains(x, y)) return kKeyAltM;
  const Rect area = Area(ui, kMenuArea);
  if (InRect(x, y, area.x1, area.y1, area.x2, area.y2)) return kKeyEsc;
  if (selection_done && InHelpSpot(ui, x, y, 38, 27)) return kKeyEnter;
  if (InHelpSpot(ui, x, y, 26, 15)) return selection_done ? kKeyF6 : kKeyEnter;
  if (InHelpSpot(ui, x, y, 14, 3)) return kKeyEsc;
  return std::nullopt;
}

void SelectSample(Ui& ui, DesignState& design, int method) {
  // The whole sample is drawn at once; the loop below only reveals it, in order of selection.
  SelectSampleBoxes(method, design.boxes, design.sample_boxes, ui.program.random);
  const int colouring = MethodColouring(method);
  for (int k = 1; k <= kSampleSize; ++k) {
    const int box = design.sample_boxes[k];
    WritePanelLine(ui, k + 4, ResultRowText(k, box, design.boxes[box].value));
    DrawBox(ui, design.boxes, box, MemberMark(method, k), colouring);
  }
}

// Items 1..5 are selection methods and 6 is the demonstration; other numbers do nothing.
void CarryOutDesignChoice(Ui& ui, DesignState& design, int item) {
  if (item >= 1 && item <= kMethodCount) {
    CarryOutMethod(ui, design, item);
  } else if (item == kSamplingDistributionItem) {
    RunSamplingDistribution(ui, design);
  }
}

void RunSampleDesign(Ui& ui, DesignState& design) {
  // Must precede BuildScreen, whose callback already draws random box values.
  ui.program.random.Seed(ProgramSeed(ui.host.options()));
  // Differs from the item highlighted below, so that HighlightDesignItem sees a change and draws
  // item 1.
  ui.menu().current_item = 2;
  design.chosen_item = 0;
  ui.menu().marker_item = 2;
  ui.display().active_area = kUpperHalf;
  ui.menu().menu_kind = 1;
  BuildScreen(ui, [&] { DrawDesignAreas(ui, design); });
  HighlightDesignItem(ui, 1);

  MenuLoopOptions menu;
  menu.item_count = kDesignItems;
  menu.describe = DescribeDesignItem;
  // Holds references to ui and design, which is sound because MenuLoop finishes before this
  // function returns.
  menu.choose = [&](int item) { CarryOutDesignChoice(ui, design, item); };
  menu.on_key = [&ui](uint16_t key) {
    // Other keys return false. F6 returns true even when the marker is on item 6, which has no
    // page to show.
    if (key != kKeyF6) return false;
    if (ui.menu().marker_item >= 1 && ui.menu().marker_item <= kMethodCount)
      ShowMethodPage(ui, ui.menu().marker_item);
    return true;
  };
  menu.leave = [&ui] { return ui.loop().leave_subsystem || ui.loop().quit_program; };
  menu.escape = EscapeAction::kMainMenu;
  menu.footer = FooterStrips::kQuitAndMainMenu;
  menu.right_is_enter = true;
  MenuLoop(ui, menu);
}

}  // namespace morv
