// A day of the calendar, as the date functions give it.
#pragma once

namespace pixrun {

struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

}  // namespace pixrun
