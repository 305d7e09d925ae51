#pragma once
// The system date; tests fix it so that report headings are reproducible.
namespace kr {

struct CalendarDate {
  int year;
  int month;
  int day;
};

CalendarDate Today();
// A fixed date for every later Today(); a year of 0 returns to the system date.
void FixToday(CalendarDate date);

}  // namespace kr
