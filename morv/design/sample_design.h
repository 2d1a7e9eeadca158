// The sample-design tutorial (main-menu item 1): 32 numbered boxes with random values in
// the upper half, a results panel beside them, and a menu of five selection methods and
// the sampling-distribution demonstration. Its screens work on the toolkit's parts (the
// Ui) and the tutorial's own state, both handed down from the entry.
#pragma once

#include <cstdint>
#include <optional>

#include "morv/design/design_state.h"
#include "morv/ui/ui.h"

namespace morv {

// The subsystem's entry (morv/app/subsystems.h tells what an entry does).
void RunSampleDesign(Ui& ui, DesignState& design);

// Moves the menu highlight to item i (1..6) with its description in area 4 and its note.
void HighlightDesignItem(Ui& ui, int item);
// Clears area 4's description bar and writes item i's two description lines.
void DescribeDesignItem(Ui& ui, int item);
// Carries out a choice of the tutorial's menu: methods 1..5 step by step, 6 the
// sampling-distribution demonstration.
void CarryOutDesignChoice(Ui& ui, DesignState& design, int item);
// Draws the sample of method 1..5 into the sample boxes, writing a panel row and animating
// the box of every member in turn.
void SelectSample(Ui& ui, DesignState& design, int method);

// What a click at (x, y) stands for while a method waits: Enter, F6, Esc, Alt-X or
// Alt-M, or nothing. Before the selection the middle help line is Enter; after it the
// top line is Enter and the middle one F6. The bottom line and area 3 are Esc.
std::optional<uint16_t> DesignWaitClickKey(Ui& ui, int x, int y, bool selection_done);

// The sampling-distribution demonstration (menu item 6).
void RunSamplingDistribution(Ui& ui, DesignState& design);

}  // namespace morv
