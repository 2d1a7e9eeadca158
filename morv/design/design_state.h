// The sample-design tutorial's state: its boxes, its last sample, the demonstration's
// mean counts and what its screens remember between two looks at the input. The program
// owns one (tests make their own) and hands it to the tutorial's entry.
#pragma once

#include "morv/design/box_population.h"
#include "morv/design/shape_populations.h"

namespace morv {

struct DesignState {
  // The tutorial's boxes and its last sample.
  BoxPopulation boxes{};
  SampleBoxList sample_boxes{};
  // How often each sample mean came in the sampling-distribution demonstration.
  MeanCountTable mean_counts{};
  // The item whose method is on the screen (0 when none is being carried out).
  int chosen_item = 0;
  // The pointer position the shape chooser saw last: pointing highlights when the pointer
  // moves onto a shape, so a pointer resting on the list does not take the highlight back
  // from the arrow keys.
  int seen_pointer_x = -1;
  int seen_pointer_y = -1;
};

}  // namespace morv
