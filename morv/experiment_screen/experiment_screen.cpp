/*
 * Takes one experiment slot from loading to leaving: Open reads the population's tables and the
 * slot's record and draws the screen, then Run polls keys and clicks until a leave flag is set.
 * Typed cells live as text in the grid and reach the ExperimentState only through Select, which
 * validates them and hands over to Conduct for the run and the save. The result buttons go through
 * Press to ShowResult and are refused until samples_selected is true. Open has to come first,
 * since the handlers work on the tables, field texts and marks it sets up.
 */
#include "morv/experiment_screen/experiment_screen.h"

#include <string>

#include "morv/base/key_codes.h"
#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/db/database.h"
#include "morv/db/db_files.h"
#include "morv/experiment_screen/experiment_form.h"
#include "morv/experiment_screen/form_design.h"
#include "morv/experiment_screen/result_rules.h"
#include "morv/experiment_screen/screen_run.h"
#include "morv/gfx/graphics.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/experiment.h"
#include "morv/sampling/sampling.h"
#include "morv/sound/music.h"
#include "morv/ui/keys.h"
#include "morv/ui/menu_box.h"
#include "morv/ui/menu_loop.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"
#include "morv/views/condition_panel.h"
#include "morv/views/grid.h"
#include "morv/views/tables.h"
#include "morv/views/variable_names.h"

namespace morv {
namespace {

constexpr char kMustSelectSamples[] = "Must select samples first!";
constexpr char kConfirmPrinting[] = "Confirm Printing!";
constexpr char kNotSaved[] = "The experiment could not be saved!";
constexpr char kResultsUnreadable[] = "The results cannot be read!";
// Margin in pixels between area 4's edge and the form's viewport, on all four sides; a width
// inside the form is therefore the area's less 2 * 5.
constexpr int kFormInset = 5;

// The state, grid and heap belong to the caller and are changed in place, so the results outlive
// this object; the population and slot numbers count from 1.
class ExperimentScreen {
 public:
  ExperimentScreen(Ui& ui, ExperimentState& state, GridState& grid, HugeHeap& heap,
                   const DbContext& db, int population, int slot)
      : ui_(ui),
        state_(state),
        grid_(grid),
        heap_(heap),
        db_(db),
        population_(population),
        slot_(slot) {
    sources_.experiment = &state_;
    // Points into this object, so variables_ is refilled in place by Open and a copy of the screen
    // would still refer to the first one's table.
    sources_.variables = &variables_;
    sources_.screen = Screen::Experiments;
  }

  void Run();

 private:
  void Open();
  void DrawScreen();
  void DrawArea2Box();
  void DrawForm();
  void DrawPanels(int kind);
  bool Leaving() const;

  void HandleKey(uint16_t key);
  void HandleClick(int x, int y);
  void Edit(bool changed);
  void Press(int field);
  void Select();
  void Conduct();
  SaveOutcome Save();
  void ShowResult(int action);
  void DrawDisplay(int display);
  // Half the display's horizontal offset, added to the x of the form's labels and lines.
  int X0() const { return ui_.display().screen_x_offset / 2; }

  Ui& ui_;
  ExperimentState& state_;
  GridState& grid_;
  HugeHeap& heap_;
  DbContext db_;
  int population_;
  int slot_;
  // The population as read on opening; the run and the save are both given this same record.
  PopulationRecord record_{};
  VariableTable variables_{};
  ExperimentTable experiments_{};
  PanelSources sources_;
  // Ends this screen alone; quitting the program or the subsystem goes through the loop's flags.
  bool leave_ = false;
};

// Joins the screen's own flag with the loop's three, so a confirmed exit raised elsewhere ends Run
// as well.
bool ExperimentScreen::Leaving() const {
  return leave_ || ui_.loop().quit_program || ui_.loop().leave_subsystem || ui_.loop().leave_menu;
}

// Replaces what the state holds from an earlier slot by this slot's definition and, if it has a
// name, its saved results, and only then draws.
void ExperimentScreen::Open() {
  grid_.screen = Screen::Experiments;
  PopulationTable list{};
  LoadPopulationList(db_, list);
  record_ = list[population_ - 1];
  variables_ = VariableTable{};
  LoadVariables(db_, population_, variables_);
  experiments_ = ExperimentTable{};
  LoadExperiments(db_, population_, experiments_);
  const ExperimentRecord& experiment = experiments_[slot_ - 1];
  // Has to be read before ApplyExperimentRecord overwrites it; a free slot gets it back below.
  const int16_t asked = state_.number_of_samples;
  ApplyExperimentRecord(experiment, state_);
  // A free slot holds no number of samples: the form offers the one in force (2000 after
  // the database menu was entered) rather than an empty cell.
  if (experiment.name.empty() && experiment.samples == 0) {
    state_.number_of_samples = asked;
    state_.samples_drawn = 0;
  }
  // Cleared first, so that a free slot or an unreadable result shows no counts of the slot opened
  // before and keeps the result buttons locked.
  state_.drawn = {};
  state_.samples_selected = false;
  bool unreadable = false;
  if (!experiment.name.empty()) {
    // Read into a local set, so a failed load does not leave half-read conditions in the state.
    ConditionSet conditions{};
    if (LoadConditions(db_, population_, slot_, conditions)) {
      state_.conditions = conditions;
      state_.samples_selected = true;
      // A condition whose run was stopped holds fewer samples than the experiment asked.
      for (int c = 0; c < kConditionCount; ++c) {
        if (conditions[c].active)
          state_.drawn[c] = static_cast<int16_t>(SamplesCounted(conditions[c]));
      }
    } else {
      unreadable = true;
    }
  }
  DrawScreen();
  // Comes after the drawing, so the message stands over a complete screen.
  if (unreadable) ShowMessage(ui_, kResultsUnreadable);
}

// Draws area 2's frame and title afresh, before a display that does not simply replace the one
// shown. The viewport makes coordinates relative to the area, hence the title's centre at half its
// width; the full screen is set again for the code that follows.
void ExperimentScreen::DrawArea2Box() {
  gfx::Graphics& g = ui_.g;
  DrawAreaBox(ui_, kUpperRight);
  HideMouse(ui_);
  const Rect area = Area(ui_, kUpperRight);
  g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
  g.SetTextStyle(gfx::kTriplexFont, gfx::TextDirection::Horizontal, 0);
  g.SetUserCharSize(7, 10, 5, 10);
  g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Top);
  SetDrawColor(ui_, gfx::kYellow);
  g.OutTextXY((area.x2 - area.x1) / 2, 4, "EXPERIMENT " + IntText(slot_));
  SetFullScreenViewport(ui_);
  ShowMouse(ui_);
}

void ExperimentScreen::DrawPanels(int kind) {
  for (int c = 1; c <= kConditionCount; ++c) DrawConditionPanel(ui_, grid_, c, c, kind, sources_);
}

// Goes from the background to the foreground: the upper half is cleared before names and panels
// are drawn, and area 4 gets its box before the form is written into it. The panels show
// histograms when results were loaded, else empty frames.
void ExperimentScreen::DrawScreen() {
  gfx::Graphics& g = ui_.g;
  HideMouse(ui_);
  const Rect upper = Area(ui_, kUpperHalf);
  g.SetViewPort(upper.x1, upper.y1, upper.x2, upper.y2, true);
  g.ClearViewPort();
  SetFullScreenViewport(ui_);
  ShowMouse(ui_);
  DrawVariableNames(ui_, population_, variables_);
  DrawAreaBox(ui_, kHelpArea);
  DrawStandardHelpLines(ui_);
  DrawArea2Box();
  DrawPanels(state_.samples_selected ? kPanelMeansOwnScale : kPanelFrame);
  DrawForm();
  HighlightArea(ui_, kHelpArea);
}

// Draws the fixed labels in an inset viewport, then fills all the field texts from the state, so
// anything typed but not yet selected is replaced. It ends with the cursor on field 1 and Select
// marked as the display.
void ExperimentScreen::DrawForm() {
  gfx::Graphics& g = ui_.g;
  HideMouse(ui_);
  const Rect area = Area(ui_, kHelpArea);
  g.SetViewPort(area.x1 + kFormInset, area.y1 + kFormInset, area.x2 - kFormInset,
                area.y2 - kFormInset, true);
  g.SetLineStyle(gfx::LineStyle::Solid, 0, gfx::kNormWidth);
  g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
  SetDrawColor(ui_, gfx::kLightRed);
  g.SetTextJustify(gfx::HJustify::Left, gfx::VJustify::Bottom);
  for (int c = 1; c <= kConditionCount; ++c) {
    // Row c lies c pitches below the headings, whose baseline is 11.
    g.OutTextXY(X0() + 10, 11 + kRowPitch * c, "C" + IntText(c));
  }
  g.OutTextXY(X0() + 10, 66, "Number of Samples:");
  g.SetTextJustify(gfx::HJustify::Right, gfx::VJustify::Bottom);
  g.OutTextXY(X0() + 60, 11, "Var");
  g.OutTextXY(X0() + 125, 11, "Type");
  g.OutTextXY(X0() + 185, 11, "Size");
  g.Line(X0() + 215, 0, X0() + 215, 70);
  g.Line(0, 70, area.x2 - area.x1 - 2 * kFormInset, 70);
  SetFullScreenViewport(ui_);
  ShowMouse(ui_);

  const FormCells cells = FormCellsOf(state_);
  // Fields count from 1 and cells from 0: field 13, the number of samples, is cells[12].
  for (int k = 1; k <= kSamplesField; ++k) grid_.field_text[k] = cells[k - 1];
  for (int k = kSelectField; k <= kFormFields; ++k) grid_.field_text[k] = ButtonLabel(k);
  // 0 is no field, so the cursor starts afresh on field 1.
  grid_.current_field = 0;
  DrawFieldTexts(ui_, grid_);
  MoveFieldCursor(ui_, grid_, 1);
  // Taken before the reset two lines down, so a condition marked earlier stays marked; without one
  // it is condition 1.
  const int condition = grid_.current_condition >= 1 ? grid_.current_condition : 1;
  grid_.current_display = 0;
  grid_.current_condition = 0;
  MarkDisplay(ui_, grid_, kActionSelect);
  MarkCondition(ui_, grid_, condition);
}

// `changed` is the answer of an edit that has already altered the text, so only the drawing or the
// beep is left to do.
void ExperimentScreen::Edit(bool changed) {
  if (changed) {
    RedrawCurrentField(ui_, grid_);
  } else {
    Beep(ui_.host, ui_.setup(), 200, 200);
  }
}

void ExperimentScreen::HandleKey(uint16_t key) {
  const int field = grid_.current_field;
  // A reference into the grid: the edit functions change the cell itself, and Edit then redraws
  // it.
  std::string& text = grid_.field_text[field];
  if (key >= '0' && key <= '9') return Edit(TypeDigit(field, text, static_cast<char>(key)));
  switch (key) {
    case kKeyBackspace:
    case kKeyDel:
      return Edit(DeleteLastCharacter(field, text));
    case '*':
      return Edit(ClearCell(field, text));
    case kKeySpace:
      return Edit(NextSamplingType(field, text));
    case kKeyEnter:
      // Enter moves on from the typed fields 1..13 and performs the button on 14..25.
      if (field <= kSamplesField)
        return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kEnter));
      return Press(field);
    case kKeyTab:
      return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kTab));
    case kKeyUp:
      return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kUp));
    case kKeyDown:
      return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kDown));
    case kKeyLeft:
      return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kLeft));
    case kKeyRight:
      return MoveFieldCursor(ui_, grid_, MoveFrom(field, FormMove::kRight));
    case kKeyEsc:
    case kKeyF3:
      leave_ = true;
      return;
    case kKeyAltX:
      ConfirmQuit(ui_);
      return;
    case kKeyAltM:
      ConfirmMainMenu(ui_);
      return;
    default:
      Beep(ui_.host, ui_.setup(), 200, 200);
  }
}

// Tests the footer strips first, then the menu area, which leaves the screen, and last the form. A
// click on a cell only moves the cursor, while one on a button performs it at once.
void ExperimentScreen::HandleClick(int x, int y) {
  if (AskAtFooterStrips(ui_, x, y)) return;
  if (Area(ui_, kMenuArea).Contains(x, y)) {
    leave_ = true;
    return;
  }
  const int field = FieldAtPoint(ui_, grid_, x, y);
  if (field == 0) return;
  if (field <= kSamplesField) {
    MoveFieldCursor(ui_, grid_, field);
  } else {
    Press(field);
  }
}

// Field 14 gives action 1 (Select) and field 22 gives 9 (C1). The cursor moves to a result button
// only once samples exist, so a refused press leaves it where it was.
void ExperimentScreen::Press(int field) {
  const int action = field - kSamplesField;
  if (action == kActionSelect) {
    Select();
    return;
  }
  if (!state_.samples_selected) {
    ShowMessage(ui_, kMustSelectSamples);
    return;
  }
  MoveFieldCursor(ui_, grid_, field);
  ShowResult(action);
}

void ExperimentScreen::Select() {
  FormCells cells;
  for (int k = 1; k <= kSamplesField; ++k) cells[k - 1] = grid_.field_text[k];
  // Checked on a copy: a definition that fails leaves the results on screen as they are.
  ExperimentState trial = state_;
  const FormValidation validation = ValidateForm(cells, variables_, trial);
  // Validation may have emptied the size of an unused row; the cells it changed are copied back
  // and redrawn even when the form is refused.
  for (int k = 1; k <= kSamplesField; ++k) {
    if (grid_.field_text[k] == cells[k - 1]) continue;
    grid_.field_text[k] = cells[k - 1];
    RedrawField(ui_, grid_, k);
  }
  if (!validation.ok) {
    MoveFieldCursor(ui_, grid_, validation.error_field);
    ShowMessage(ui_, validation.message);
    return;
  }
  // Assigned into the caller's object, so the pointer in sources_ stays good and the panels see
  // the new design.
  state_ = trial;
  MoveFieldCursor(ui_, grid_, kSelectField);
  Conduct();
}

// Runs the validated design and saves it, with the mouse held inside the form under an hourglass.
// The mouse window, its shape and the draw state are captured at the start and put back at the
// end, whether or not the run succeeded.
void ExperimentScreen::Conduct() {
  const SavedMouseWindow mouse = SaveMouseWindow(ui_);
  const Rect form = Area(ui_, kHelpArea);
  SetMouseWindow(ui_, form.x1, form.y1, form.x2, form.y2);
  SetMouseShape(ui_, kHourglassShape);
  // Another display may cover area 2; it is wiped before the running panels are drawn.
  if (grid_.current_display != kActionSelect) DrawArea2Box();
  // A copy of its own: the panels drawn during the run use the shared saved state.
  const DrawState drawing = CaptureDrawState(ui_);

  const ConductResult result =
      ConductOnScreen(ui_, grid_, heap_, db_, population_, record_, variables_, state_, sources_);
  // ConductOnScreen clears samples_selected before it starts, so a true value here comes from this
  // run and not from an earlier one.
  if (state_.samples_selected && result.ok) {
    // When the save fails, samples_selected stays true and the results can still be viewed on
    // screen.
    switch (Save()) {
      case SaveOutcome::kSaved:
        break;
      case SaveOutcome::kPopulationChanged:
        ShowMessage(ui_, kPopulationChangedNotSaved);
        break;
      case SaveOutcome::kFailed:
        ShowMessage(ui_, kNotSaved);
        break;
    }
  } else {
    state_.samples_selected = false;
    ShowMessage(ui_, kErrorInSampling);
    // A message box holds one line of the screen's width: the damaged file is named
    // briefly, and memory, which was not short, goes unmentioned.
    if (result.value_file_damaged) {
      ShowMessage(ui_, "The value file " + DataFileName(population_) + " is damaged!");
    } else {
      ShowMessage(ui_, "Largest memory block: " + std::to_string(result.largest_block_bytes));
    }
  }

  ApplyDrawState(ui_, drawing);
  // Each finished condition has been drawn as a histogram on its own scale, which is what Hist.1
  // shows, so that button is marked without drawing again.
  MarkDisplay(ui_, grid_, kActionHist1);
  Beep(ui_.host, ui_.setup(), 50, 200);
  Beep(ui_.host, ui_.setup(), 100, 200);
  RestoreMouseWindow(ui_, mouse.shape, mouse.x1, mouse.y1, mouse.x2, mouse.y2);
}

// The lock object lives until the return and so spans the whole save; if it cannot be had, nothing
// is written.
SaveOutcome ExperimentScreen::Save() {
  DatabaseLock lock;
  if (lock.Acquire(db_) != DatabaseLock::Result::kHeld) return SaveOutcome::kFailed;
  return SaveExperiment(db_, population_, record_, slot_, state_, experiments_);
}

// Displays carry the numbers of their buttons' actions; Select and Print have no drawing of their
// own and fall to the default.
void ExperimentScreen::DrawDisplay(int display) {
  switch (display) {
    case kActionList:
      DrawMeansList(ui_, grid_.current_condition, sources_);
      break;
    case kActionParam:
      DrawEstimateTable(ui_, sources_);
      break;
    case kActionHist1:
      DrawPanels(kPanelMeansOwnScale);
      break;
    case kActionHist2:
      // The common scale has to be computed before the panels that are drawn with it.
      ComputeCommonScale(grid_, state_);
      DrawPanels(kPanelMeansCommon);
      break;
    case kActionFreq: {
      HistogramTable histograms{};
      LoadHistograms(db_, population_, histograms);
      // The histograms are local to this case, so their address goes into a copy; sources_ would
      // be left pointing at a table that is gone.
      PanelSources with_histograms = sources_;
      with_histograms.histograms = &histograms;
      DrawFrequencyTable(ui_, grid_, grid_.current_condition, with_histograms);
      break;
    }
    case kActionIchart:
      DrawPanels(kPanelIchart);
      break;
    default:
      break;
  }
  SetFullScreenViewport(ui_);
}

// Lets PlanResult decide and carries out its step. Printing returns early, so the display and the
// marks stay as they are.
void ExperimentScreen::ShowResult(int action) {
  bool active[4];
  for (int c = 0; c < kConditionCount; ++c) active[c] = state_.conditions[c].active != 0;
  const ResultStep step =
      PlanResult(action, grid_.current_display, grid_.current_condition, active);
  if (step.ask_to_print) {
    ConfirmAndPrintScreen(ui_, kConfirmPrinting);
    return;
  }
  // Marked before drawing because the list and the frequency table read the grid's current
  // condition: C2 pressed while List is shown draws the list of condition 2.
  if (step.condition != 0) MarkCondition(ui_, grid_, step.condition);
  if (!step.draw) return;
  if (step.clear_area) DrawArea2Box();
  DrawDisplay(step.display);
  MarkDisplay(ui_, grid_, step.display);
}

// Handles at most one key and one click per pass and waits only when neither came.
void ExperimentScreen::Run() {
  Open();
  while (!Leaving()) {
    bool busy = false;
    if (PollKey(ui_)) {
      busy = true;
      HandleKey(ui_.keys().last_key);
    }
    // Asked again because the key just handled may have ended the screen, and a click must not act
    // after that.
    if (!Leaving() && MousePresent(ui_) && MouseClicked(ui_)) {
      busy = true;
      HandleClick(DriverToProgramX(ui_, ClickX(ui_)), DriverToProgramY(ui_, ClickY(ui_)));
    }
    if (!busy) IdleWait(ui_);
  }
}

}  // namespace

void RunExperimentScreen(Ui& ui, ExperimentState& experiment, GridState& grid, HugeHeap& heap,
                         const DbContext& db, int population, int slot) {
  // Open uses both numbers less 1 as table indexes, so one outside 1..kSlots returns before
  // anything is read or drawn.
  if (population < 1 || population > kSlots || slot < 1 || slot > kSlots) return;
  ExperimentScreen screen(ui, experiment, grid, heap, db, population, slot);
  screen.Run();
}

}  // namespace morv
