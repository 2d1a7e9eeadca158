/*
 * Decides what a result button does without drawing anything itself: the answer is a ResultStep
 * for the caller to carry out, and a default one means nothing happens.
 */
#include "morv/experiment_screen/result_rules.h"

#include "morv/experiment_screen/experiment_form.h"

namespace morv {

namespace {

bool HistogramDisplay(int display) {
  return display == kActionHist1 || display == kActionHist2;
}

// The displays that show a single condition and so must be redrawn when C1..C4 picks another.
bool ConditionDisplay(int display) {
  return display == kActionList || display == kActionFreq;
}

}  // namespace

ResultStep PlanResult(int action, int current_display, int current_condition,
                      const bool (&active)[4]) {
  ResultStep step;
  const bool current_active =
      current_condition >= 1 && current_condition <= 4 && active[current_condition - 1];
  switch (action) {
    case kActionList:
    case kActionFreq:
      // A display of the current condition, drawn only for an active one.
      if (current_display == action || !current_active) return step;
      return {true, true, action, 0, false};
    case kActionParam:
    case kActionIchart:
      if (current_display == action) return step;
      return {true, true, action, 0, false};
    case kActionHist1:
    case kActionHist2:
      // The panels of one histogram display are drawn over those of the other.
      if (current_display == action) return step;
      // Area 2 is wiped only when coming from a display other than the two histograms.
      return {true, !HistogramDisplay(current_display), action, 0, false};
    case kActionPrint:
      step.ask_to_print = true;
      return step;
    default:
      break;
  }
  // Action 11 gives k = 3, that is C3; an inactive condition is not even marked.
  const int k = action - kActionC1 + 1;
  if (k < 1 || k > 4 || !active[k - 1]) return step;
  step.condition = k;
  if (ConditionDisplay(current_display)) {
    step.draw = true;
    step.clear_area = true;
    step.display = current_display;
  }
  return step;
}

}  // namespace morv
