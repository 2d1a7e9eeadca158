// Which analysis display a result button brings up, and when it draws nothing: the
// buttons List, Param., Hist.1, Hist.2, Freq., Ichart, Print and C1..C4 of the experiment
// form, decided from the display shown now and whether the conditions are active.
#pragma once

namespace morv {

struct ResultStep {
  bool draw = false;        // draw display `display` (nothing at all when false)
  bool clear_area = false;  // draw area 2's box and title again first
  int display = 0;          // the display to draw (2..8); it becomes the current one
  int condition = 0;        // C1..C4: the condition to mark (0: none)
  bool ask_to_print = false;
};

// `action` 2..12 (the button's field less 13), `current_display` 1..8, the current
// condition 1..4 and which conditions are active (index 0 = condition 1).
ResultStep PlanResult(int action, int current_display, int current_condition,
                      const bool (&active)[4]);

}  // namespace morv
