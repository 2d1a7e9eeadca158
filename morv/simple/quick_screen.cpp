/*
 * Runs the quick experiments' screen: a loop of keys and clicks edits the settings grid in the
 * help area, and its command cells fill area 2 with results. Typed text lives in cells_ and
 * reaches the experiment only through Select, which validates it on a copy and then starts the
 * run. During the run, callbacks from RunQuickExperiment draw the growing bars, keep the pace and
 * ask whether to stop. Afterwards grid_.current_display and the current condition decide what a
 * command has to draw again. The other commands are refused until samples have been selected.
 */
#include "morv/simple/quick_screen.h"

#include <algorithm>
#include <string>

#include "morv/base/key_codes.h"
#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/dos/program_seed.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/sampling.h"
#include "morv/simple/quick_run.h"
#include "morv/simple/quick_settings.h"
#include "morv/simple/simple_texts.h"
#include "morv/simple/workbench_drawing.h"
#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/ui/ui.h"
#include "morv/views/grid.h"
#include "morv/views/tables.h"
#include "morv/views/value_scale.h"

namespace morv {
namespace {

// The results of the command cells 18..29, in order.
enum Result : int {
  // The numbers follow the order of the command cells and also serve as display numbers for
  // MarkDisplay and Displayed, so a new command must keep both in step.
  kSelect = 1,
  kList = 2,
  kParameters = 3,
  kHistogram1 = 4,
  kPrint = 5,
  kFrequencies = 6,
  kIchart = 7,
  kHistogram2 = 8,
  kFirstConditionResult = 9,  // "C1" .. "C4": 9..12
};
// Works out at 17: cell 18 is kSelect, cell 21 is kHistogram1 (21 - 17 = 4) and cell 26 is "C1".
constexpr int kResultBase = kSelect + kNumberOfSamplesCell - 1;  // cell = result + 17

class QuickScreen {
 public:
  // cells_ is filled from experiment_, so that reference has to stay declared before it: members
  // are initialised in the order of declaration.
  QuickScreen(Ui& ui, WorkbenchState& state, ExperimentState& experiment, GridState& grid)
      : ui_(ui),
        state_(state),
        experiment_(experiment),
        grid_(grid),
        cells_(QuickCellsOf(experiment_)) {}

  void Run() {
    grid_.screen = Screen::Workbench;
    DrawMenuItem(ui_);
    DrawExperimentsArea();
    DrawPanels(kPanelMeansOwnScale);
    MarkMenuItem(ui_, 7);
    DrawSettingsGrid();
    MoveFieldCursor(ui_, grid_, kSelectCell);
    // The grid may still hold a display number from earlier use; 0 clears it before Select is
    // marked, as Displayed and RunSamples go by this number.
    grid_.current_display = 0;
    MarkDisplay(ui_, grid_, kSelect);
    MarkCondition(ui_, grid_, grid_.current_condition);
    // A click is looked at only when no key is waiting, and the loop idles only when there is
    // neither. Besides leave_, the program's own loop flags can end it.
    while (!leave_ && !ui_.loop().leave_subsystem && !ui_.loop().quit_program) {
      if (PollKey(ui_)) {
        OnKey(ui_.keys().last_key);
      } else if (MousePresent(ui_) && MouseClicked(ui_)) {
        OnClick(DriverToProgramX(ui_, ClickX(ui_)), DriverToProgramY(ui_, ClickY(ui_)));
      } else {
        IdleWait(ui_);
      }
    }
    ui_.loop().leave_menu = false;
    // Skipped when the whole subsystem is being left, as the workbench menu is not needed then.
    if (!ui_.loop().leave_subsystem) ReturnToWorkbenchMenu(ui_, 7);
  }

 private:
  // ---- Area 2.
  const ConditionRecord& Condition(int c) const { return experiment_.conditions[c - 1]; }
  bool Active(int c) const { return Condition(c).active != 0; }

  // Hands out a pointer to the live experiment, not a copy, so panels drawn after a run show its
  // new values.
  PanelSources SourcesOf(int c) const {
    PanelSources sources = VariableSources(state_.population, Condition(c).variable);
    sources.screen = Screen::Workbench;
    sources.experiment = &experiment_;
    return sources;
  }

  void DrawExperimentsArea() {
    DrawAreaBox(ui_, kUpperRight);
    DrawDisplayTitle(ui_, kUpperRight, kExperimentsTitle);
  }

  void DrawPanels(int kind) {
    for (int c = 1; c <= kConditionCount; ++c)
      DrawConditionPanel(ui_, grid_, c, c, kind, SourcesOf(c));
  }

  // One step of the live histogram: class `value_class` of condition c's panel has grown
  // to `height` pixels (a flat line for 1).
  void DrawLiveBar(int c, int value_class, int height) {
    HideMouse(ui_);
    const Rect area = Area(ui_, kUpperRight);
    ui_.g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
    ui_.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
    const PanelPoint o = PanelOrigin(ui_, c);
    const int x = o.x + ClassBarX(value_class);
    const int y0 = o.y + 78;
    SetDrawColor(ui_, gfx::kWhite);
    // At height 1 the bar's top, y0 - 1 + 1, would fall on its base, so a line is drawn. Height 5
    // gives a top at y0 - 4. Each step draws the whole bar from the base, over the shorter one.
    if (height == 1) {
      ui_.g.Line(x, y0, x + 6, y0);
    } else {
      if (ui_.display().colour_display) {
        ui_.g.SetFillStyle(gfx::kSolidFill, gfx::kBlue);
      } else {
        ui_.g.SetFillStyle(gfx::kEmptyFill, gfx::kBlack);
      }
      ui_.g.Bar3D(x, y0 - height + 1, x + 6, y0, 0, false);
    }
    SetFullScreenViewport(ui_);
    ShowMouse(ui_);
  }

  // ---- The settings grid.
  std::string& Cell(int cell) { return cells_[cell - 1]; }

  // The grid's field k takes the cell's text; the current field is redrawn with it.
  void Show(int cell) {
    // field_text is indexed by the cell number itself, cells_ by one less. A cell that is not
    // current changes only its text here, so callers move the cursor first when the screen must
    // follow.
    grid_.field_text[cell] = Cell(cell);
    if (cell == grid_.current_field) RedrawCurrentField(ui_, grid_);
  }

  void DrawSettingsGrid() {
    HighlightArea(ui_, kHelpArea);
    DrawPlainHelpArea(ui_);
    HideMouse(ui_);
    InsetViewport(ui_, kHelpArea);
    const int x = ui_.display().screen_x_offset / 2;
    ui_.g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
    ui_.g.SetLineStyle(gfx::LineStyle::Solid, 0xFFFF, gfx::kNormWidth);
    SetDrawColor(ui_, gfx::kLightRed);
    ui_.g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
    for (int r = 1; r <= kConditionCount; ++r) {
      ui_.g.OutTextXY(x + 10, 22 + 11 * (r - 1), kConditionLabels[r - 1]);
    }
    ui_.g.OutTextXY(x + 10, 66, kNumberOfSamplesLabel);
    ui_.g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Bottom);
    constexpr int kHeadingX[4] = {60, 110, 155, 200};
    for (int i = 0; i < 4; ++i) ui_.g.OutTextXY(x + kHeadingX[i], 11, kGridHeadings[i]);
    SetDrawColor(ui_, gfx::kYellow);
    const gfx::ViewPort view = ui_.g.GetViewSettings();
    ui_.g.Line(x + 215, 0, x + 215, 70);
    ui_.g.Line(0, 70, view.x2 - view.x1, 70);
    SetFullScreenViewport(ui_);
    ShowMouse(ui_);
    // The texts are filled in after the full-screen viewport is back and before DrawAllFields,
    // which draws settings and commands together.
    for (int cell = 1; cell <= kQuickSettingCells; ++cell) grid_.field_text[cell] = Cell(cell);
    for (int cell = kSelectCell; cell <= kLastGridCell; ++cell) {
      grid_.field_text[cell] = std::string(kGridCommands[cell - kSelectCell]);
    }
    DrawAllFields(ui_, grid_);
  }

  // Writes the number back into the cell as well, so after a stopped run the next Select starts
  // from the shorter number unless the user types another.
  void ShowNumberOfSamples() {
    MoveFieldCursor(ui_, grid_, kNumberOfSamplesCell);
    Cell(kNumberOfSamplesCell) = IntText(experiment_.number_of_samples);
    Show(kNumberOfSamplesCell);
  }

  // ---- Keys and clicks.
  void OnKey(uint16_t key) {
    const int c = grid_.current_field;
    const bool setting = c >= 1 && c <= kQuickSettingCells;
    if (key >= '0' && key <= '9') {
      if (setting && TypeQuickDigit(cells_, c, static_cast<char>(key))) Show(c);
      return;
    }
    switch (key) {
      case kKeyBackspace:
      case kKeyDel:
        // The test of setting comes first, so the edit functions are not called with a command
        // cell's number. The same holds for the two cases below.
        ChangeCell(setting && DeleteQuickChar(cells_, c), c);
        break;
      case '*':
        ChangeCell(setting && ClearQuickCell(cells_, c), c);
        break;
      case kKeySpace:
        ChangeCell(setting && CycleQuickType(cells_, c), c);
        break;
      case kKeyTab:
        MoveFieldCursor(ui_, grid_, MoveQuickCursor(c, GridMove::kTab));
        break;
      case kKeyUp:
        MoveFieldCursor(ui_, grid_, MoveQuickCursor(c, GridMove::kUp));
        break;
      case kKeyDown:
        MoveFieldCursor(ui_, grid_, MoveQuickCursor(c, GridMove::kDown));
        break;
      case kKeyLeft:
        MoveFieldCursor(ui_, grid_, MoveQuickCursor(c, GridMove::kLeft));
        break;
      case kKeyRight:
        MoveFieldCursor(ui_, grid_, MoveQuickCursor(c, GridMove::kRight));
        break;
      case kKeyEnter:
        OnEnter(c);
        break;
      case kKeyEsc:
      case kKeyF3:
        leave_ = true;
        break;
      case kKeyAltX:
        ConfirmQuit(ui_);
        break;
      case kKeyAltM:
        ConfirmMainMenu(ui_);
        break;
      default:
        RefuseKey(ui_);
        break;
    }
  }

  // The edit has already been made when this is called; changed only tells whether there is
  // something to show or a key to refuse.
  void ChangeCell(bool changed, int c) {
    if (changed) {
      Show(c);
    } else {
      RefuseKey(ui_);
    }
  }

  void OnEnter(int c) {
    if (c >= 1 && c <= kQuickSettingCells) {
      // Enter on the number of samples, the last setting, thus lands on Select, and a second Enter
      // starts the run.
      MoveFieldCursor(ui_, grid_, c + 1);
    } else if (c == kSelectCell) {
      Select();
    } else if (c > kSelectCell && c <= kLastGridCell) {
      if (experiment_.samples_selected) {
        CarryOut(c - kResultBase);
      } else {
        ShowMessage(ui_, kMustSelectSamples);
      }
    }
  }

  void OnClick(int x, int y) {
    for (int cell = 1; cell <= kLastGridCell; ++cell) {
      if (!FieldRect(ui_, grid_, cell).Contains(x, y)) continue;
      MoveFieldCursor(ui_, grid_, cell);
      // A click on a command carries it out like Enter, while a click on a setting only moves the
      // cursor there.
      if (cell >= kSelectCell) OnEnter(cell);
      return;
    }
    const Rect menu = Area(ui_, kMenuArea);
    if (menu.Contains(x, y)) {
      leave_ = true;
    } else if (InQuitSpot(ui_, x, y)) {
      ConfirmQuit(ui_);
    } else if (InMainSpot(ui_, x, y)) {
      ConfirmMainMenu(ui_);
    }
  }

  // ---- "Select": the settings checked, then the run.
  void Select() {
    // Checked on a copy: settings that fail leave the last run's conditions as they are,
    // so its results on screen and behind the commands still belong together.
    ExperimentState trial = experiment_;
    const QuickValidation check = ValidateQuickExperiment(cells_, state_.population, trial);
    // Cells the check has cleared are shown before its verdict is looked at, so the grid agrees
    // with cells_ even when the settings fail.
    for (int cell : check.cleared) {
      MoveFieldCursor(ui_, grid_, cell);
      Show(cell);
    }
    if (!check.ok) {
      MoveFieldCursor(ui_, grid_, check.error_cell);
      if (!check.message.empty()) ShowMessage(ui_, check.message);
      return;
    }
    experiment_ = trial;
    MoveFieldCursor(ui_, grid_, kSelectCell);
    RunSamples();
  }

  void RunSamples() {
    const SavedMouseWindow mouse = SaveMouseWindow(ui_);
    const Rect help = Area(ui_, kHelpArea);
    SetMouseWindow(ui_, help.x1, help.y1, help.x2, help.y2);
    SetMouseShape(ui_, kHourglassShape);
    // With Select still marked, area 2 already has the experiments' frame from Run; any other
    // display must be wiped first.
    if (grid_.current_display != kSelect) DrawExperimentsArea();

    uint64_t sampling_start_ms = 0;
    QuickRunCallbacks callbacks;
    // Called at the start of each phase, so twice in a full run.
    callbacks.seed = [this] { return ProgramSeed(ui_.host.options()); };
    callbacks.phase_started = [&](QuickPhase phase) {
      if (phase == QuickPhase::kPreparation) {
        DrawPanels(kPanelRunning);
        return;
      }
      // If 200 were asked and the preparation stopped at 80, the cell shows 80 before sampling
      // begins.
      if (experiment_.number_of_samples != asked_) ShowNumberOfSamples();
      Beep(ui_.host, ui_.setup(), 50, 200);
      Beep(ui_.host, ui_.setup(), 100, 200);
      // Samples are selected now: the frames, the value axes and mu's line.
      DrawPanels(kPanelMeansOwnScale);
      // The clock starts after the beeps and the panels; otherwise their time would count as
      // elapsed and the first samples would come in a burst.
      sampling_start_ms = ui_.host.NowMs();
    };
    callbacks.sampled = [&](const LiveSample& live) {
      // If the fullest class held 160 in the preparation, the scale is 160 / 75 + 1 = 3: counts 1
      // and 2 draw nothing, 3 draws height 1 and 6 height 2.
      if (live.phase == QuickPhase::kSampling && live.bar_height > 0) {
        DrawLiveBar(live.condition, live.mean_class, live.bar_height);
      }
    };
    callbacks.ask_to_stop = [&](QuickPhase phase, int drawn) {
      if (AskToStop(ui_, StopQuestion(phase))) return true;
      if (phase == QuickPhase::kSampling) {
        // At the pace of the host clock; the window is shown and its input taken in the
        // meantime.
        while (drawn < experiment_.number_of_samples &&
               LiveSamplesDue(ui_.host.NowMs() - sampling_start_ms,
                              experiment_.number_of_samples) <= drawn) {
          // With 10 samples drawn, this idles until 11 are due. After the last sample there is no
          // wait, and the preparation is not paced at all.
          IdleWait(ui_);
        }
      }
      return false;
    };

    // Must be set before the run, since phase_started compares against it.
    asked_ = experiment_.number_of_samples;
    const QuickRunResult result = RunQuickExperiment(state_.population, experiment_, callbacks);
    grid_.common_scale = result.common_scale;
    if (result.samples_changed) ShowNumberOfSamples();
    MarkDisplay(ui_, grid_, kHistogram1);  // the live histograms are the display now
    Beep(ui_.host, ui_.setup(), 50, 200);
    Beep(ui_.host, ui_.setup(), 100, 200);
    RestoreMouseWindow(ui_, mouse.shape, mouse.x1, mouse.y1, mouse.x2, mouse.y2);
  }

  // ---- The results of the last run.
  bool Displayed(int result) const { return grid_.current_display == result; }

  // Does not test Displayed, so a change of condition can redraw the same display; the commands
  // test it themselves.
  void DrawList(int c) {
    DrawExperimentsArea();
    DrawMeansList(ui_, c, SourcesOf(c));
    MarkDisplay(ui_, grid_, kList);
  }

  void DrawFrequencies(int c) {
    DrawExperimentsArea();
    DrawFrequencyTable(ui_, grid_, c, SourcesOf(c));
    MarkDisplay(ui_, grid_, kFrequencies);
  }

  void CarryOut(int result) {
    const int current = grid_.current_condition;
    switch (result) {
      case kSelect:
        Select();
        break;
      case kList:
        if (!Displayed(kList) && Active(current)) DrawList(current);
        break;
      case kParameters:
        if (!Displayed(kParameters)) {
          DrawExperimentsArea();
          WorkbenchMeans means;
          for (int c = 1; c <= kConditionCount; ++c) {
            // An inactive condition is included too; ConditionMu gives 0 when its variable number
            // is out of range.
            means.variable_mean[c - 1] = ConditionMu(state_.population, Condition(c));
          }
          DrawEstimateTable(ui_, SourcesOf(current), means);
          MarkDisplay(ui_, grid_, kParameters);
        }
        break;
      case kHistogram1:
      case kHistogram2:
        // The two histograms share one frame, so it is redrawn only when coming from another
        // display. The panels are redrawn each time: after a run, this replaces the live bars.
        if (!Displayed(kHistogram1) && !Displayed(kHistogram2)) DrawExperimentsArea();
        DrawPanels(result == kHistogram1 ? kPanelMeansOwnScale : kPanelMeansCommon);
        MarkDisplay(ui_, grid_, result);
        break;
      case kPrint:
        ConfirmAndPrintScreen(ui_, kConfirmPrinting);
        break;
      case kFrequencies:
        if (!Displayed(kFrequencies) && Active(current)) DrawFrequencies(current);
        break;
      case kIchart:
        if (!Displayed(kIchart)) {
          DrawExperimentsArea();
          DrawPanels(kPanelIchart);
          MarkDisplay(ui_, grid_, kIchart);
        }
        break;
      default: {
        const int c = result - kFirstConditionResult + 1;
        // Result 9 is condition 1 and 12 is condition 4. An inactive condition is ignored and the
        // marker stays where it was.
        if (c < 1 || c > kConditionCount || !Active(c)) break;
        MarkCondition(ui_, grid_, c);
        // The list and the frequencies show a single condition, so they are drawn again for the
        // new one; for other displays only the marker moves.
        if (Displayed(kList)) DrawList(c);
        if (Displayed(kFrequencies)) DrawFrequencies(c);
        break;
      }
    }
  }

  Ui& ui_;
  WorkbenchState& state_;
  ExperimentState& experiment_;
  GridState& grid_;
  QuickCells cells_;
  int asked_ = 0;
  bool leave_ = false;
};

}  // namespace

// The faster of two paces counts: a fixed time per sample, or the whole run spread over
// kLiveRunMs. Halfway through kLiveRunMs at least 250 of 500 samples are due. The cap at samples
// also keeps the result within an int.
int LiveSamplesDue(uint64_t elapsed_ms, int samples) {
  if (samples <= 0) return 0;
  const uint64_t by_pace = elapsed_ms / kLiveMsPerSample;
  // Multiplied before dividing: the other way round, whole-number division would give 0 until
  // kLiveRunMs had passed.
  const uint64_t by_length = elapsed_ms * static_cast<uint64_t>(samples) / kLiveRunMs;
  return static_cast<int>(std::min<uint64_t>(std::max(by_pace, by_length), samples));
}

void RunQuickExperiments(Ui& ui, WorkbenchState& state, ExperimentState& experiment,
                         GridState& grid) {
  QuickScreen(ui, state, experiment, grid).Run();
}

}  // namespace morv
