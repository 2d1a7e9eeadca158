/*
 * Wraps the engine's run in screen output: the panels are set to their running look, a notice
 * stays up during preparation, and callbacks then draw the counters, ask about stopping and show
 * each finished condition's histogram. PanelCounter limits how often numbers are drawn, and the
 * callbacks flush it wherever the exact number matters.
 */
#include "morv/experiment_screen/screen_run.h"

#include <array>
#include <string>

#include "morv/base/numbers.h"
#include "morv/base/program_state.h"
#include "morv/gfx/graphics.h"
#include "morv/ui/message_box.h"
#include "morv/ui/mouse.h"
#include "morv/ui/screen_layout.h"

namespace morv {
namespace {

constexpr char kStopSampling[] = "  Stop Sampling?  ";
constexpr char kPreparing[] = "Preparing!";

// The sample number under each panel's state line, drawn now and then: the number last
// drawn is erased in the panel's colour before the new one goes on.
class PanelCounter {
 public:
  explicit PanelCounter(Ui& ui) : ui_(ui) {}

  // Draws the number of condition c's current sample when it is due (or `now`).
  void Update(int c, int sample, bool now) {
    current_[c - 1] = sample;
    const uint64_t ms = ui_.host.NowMs();
    // A panel's first number is drawn at once, since 0 means none drawn yet; later ones wait 40
    // ms. The clock is shared by the panels.
    if (!now && drawn_[c - 1] != 0 && ms - last_ms_ < kProgressIntervalMs) return;
    last_ms_ = ms;
    Draw(c);
  }
  void Flush(int c) {
    // Draws the latest number if the interval held it back, so the count is right when a question
    // opens or the condition ends.
    if (current_[c - 1] != drawn_[c - 1]) Draw(c);
  }

 private:
  void Draw(int c) {
    gfx::Graphics& g = ui_.g;
    HideMouse(ui_);
    SaveDrawState(ui_);
    const Rect area = Area(ui_, kUpperRight);
    g.SetViewPort(area.x1, area.y1, area.x2, area.y2, true);
    g.SetTextStyle(gfx::kDefaultFont, gfx::TextDirection::Horizontal, 1);
    g.SetTextJustify(gfx::HJustify::Center, gfx::VJustify::Center);
    const PanelPoint o = PanelOrigin(ui_, c);
    if (drawn_[c - 1] != 0) {
      // Erasing means writing the old number again in the background colour, at the same place and
      // in the same font.
      SetDrawColor(ui_, ui_.display().colour_display ? gfx::kCyan : gfx::kBlack);
      g.OutTextXY(o.x + 102, o.y + 56, IntText(drawn_[c - 1]));
    }
    SetDrawColor(ui_, gfx::kYellow);
    g.OutTextXY(o.x + 102, o.y + 56, IntText(current_[c - 1]));
    drawn_[c - 1] = current_[c - 1];
    RestoreDrawState(ui_);
    ShowMouse(ui_);
  }

  Ui& ui_;
  std::array<int, kConditionCount> current_{};
  std::array<int, kConditionCount> drawn_{};
  uint64_t last_ms_ = 0;
};

}  // namespace

ConductResult ConductOnScreen(Ui& ui, const GridState& grid, HugeHeap& heap, const DbContext& db,
                              int population, const PopulationRecord& record,
                              const VariableTable& variables, ExperimentState& state,
                              const PanelSources& sources) {
  // Cleared up front, so a run that fails cannot pass off earlier results as its own.
  state.samples_selected = false;
  for (int c = 1; c <= kConditionCount; ++c) {
    DrawConditionPanel(ui, grid, c, c, kPanelRunning, sources);
  }
  OpenNotice(ui, kPreparing);
  bool notice_open = true;

  PanelCounter counter(ui);
  RunCallbacks callbacks;
  // The callbacks capture locals by reference, so they must not be called after this function
  // returns.
  callbacks.prepared = [&] {
    CloseNotice(ui, kPreparing);
    notice_open = false;
  };
  callbacks.progress = [&](int c, int s) { counter.Update(c, s, false); };
  callbacks.ask_to_stop = [&](int c, int) {
    const bool stop = AskToStop(ui, kStopSampling, [&] { counter.Flush(c); });
    return stop ? StopAnswer::kStopCondition : StopAnswer::kGoOn;
  };
  // Without the option no seed callback is set, and the engine chooses for itself.
  if (ui.host.options().seed) {
    const uint64_t seed = *ui.host.options().seed;
    callbacks.seed = [seed](int c) { return ConditionSeed(seed, c); };
  }
  callbacks.condition_done = [&](int c, int drawn) {
    counter.Flush(c);
    DrawConditionPanel(ui, grid, c, c, kPanelMeansOwnScale, sources);
    // Fewer samples than asked, as after a stop, are reported once the panel is drawn.
    if (drawn != state.number_of_samples) ShowMessage(ui, kNumberOfSamplesChanged);
  };
  ConductResult result = ConductExperiment(heap, db, population, record, variables, state,
                                           callbacks, RunMode::kOneAfterAnother);
  // Still open when the run ended before its preparation was done.
  if (notice_open) CloseNotice(ui, kPreparing);
  return result;
}

}  // namespace morv
