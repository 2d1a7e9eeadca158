// Drawing the tutorial's upper half: the 32 boxes (with the selection animation of a
// sampled box) and the results panel on the right.
#pragma once

#include <span>
#include <string_view>

#include "morv/base/rect.h"
#include "morv/design/box_population.h"
#include "morv/ui/ui.h"

namespace morv {

// Draws box c of the boxes with its number above and its value inside: mark 0 normal, 1 in
// the first part of the sample, 2 in the second part; colouring 0 plain, 2 two strata,
// 4 four zones. A marked box is animated: shown inverted, flashed with exclusive-or and
// put back as drawn, with its three notes when Music is on (the same pauses otherwise).
void DrawBox(Ui& ui, const BoxPopulation& boxes, int c, int mark, int colouring);
// All 32 boxes with mark 0.
void DrawAllBoxes(Ui& ui, const BoxPopulation& boxes, int colouring);

// The results panel in absolute screen coordinates.
Rect ResultsPanel(Ui& ui);
// Clears the panel (colour 2 with a white outline; black on monochrome) and writes the
// lines, the first of them on line 1.
void DrawResultsPanel(Ui& ui, std::span<const std::string_view> lines);
// Writes one line (1..18) of the panel over what is there.
void WritePanelLine(Ui& ui, int line, std::string_view text);
// The panel row of sample member k: its number, its box and the box's value.
std::string ResultRowText(int k, int box, int value);
// Lines 14..18: the population and sample averages and their absolute difference.
void WriteCalculatedResults(Ui& ui, int population_avg, int sample_avg);

}  // namespace morv
