// The simple-sample workbench (main-menu item 2): the population table in area 1, the
// chosen display, editor or experiment panels in area 2, the eight-item menu box in area
// 3 and the descriptions, key hints and settings in area 4. Every entry starts afresh
// from the built-in data.
#pragma once

namespace morv {

// The subsystem's entry (morv/base/subsystems.h tells what an entry does).
void RunSimpleSample();

}  // namespace morv
