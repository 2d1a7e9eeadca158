// The population database screens' state: the current population, kept for the whole
// run, and the flag that stops F9 from nesting the population and variable lists deeper.
// The program owns one (tests make their own) and hands it to RunDatabase.
#pragma once

namespace morv {

struct DatabaseState {
  // The population slot (1..17) the variable and experiment lists work on; 1 when the
  // program starts. The population list and the deletions change it.
  int current_population = 1;
  // Set while a list was opened from the other list with F9: F9 then goes back.
  bool nested = false;
};

}  // namespace morv
