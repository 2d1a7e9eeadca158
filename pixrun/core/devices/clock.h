// The clock the interpreter's waits and time functions go by, and the per-line step that
// lets the machine keep its time and display going.
#pragma once

#include <cstdint>

#include "pixrun/values/calendar_date.h"

namespace pixrun {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() { return 0; }
  virtual void SleepMs(uint32_t /*ms*/) {}
  // A wait for the user between two looks at the keyboard: `step_ms`; where a window
  // wakes the program when input comes, it may rest until then, `longest_ms` at most.
  virtual void WaitForUser(uint32_t step_ms, uint32_t /*longest_ms*/) { SleepMs(step_ms); }
  // Called once per line fetched.
  virtual void Step() {}
  // BIOS time-of-day ticks since midnight (18.2 a second).
  virtual uint32_t TickCount() { return 0; }
  virtual CalendarDate Today() { return {}; }
};

}  // namespace pixrun
