// The program's settings: the six bytes of the setup file, kept in memory for the run.
#pragma once

#include <cstdint>

namespace morv {

struct SetupRecord {
  uint8_t music = 0;          // 0 = off, other = on
  uint8_t sounds = 0;         // 0 = off, other = on
  uint8_t printer_type = 1;   // 1 = EPSON, 2 = LASERJET
  uint8_t printer_port = 1;   // 1..3 = LPT1..LPT3
  uint8_t number_format = 5;  // 0..4 fixed decimals, 5 generic, 6 exponential
  uint8_t use_mouse = 1;      // 0 = no, other = yes
};

}  // namespace morv
