/*
 * Gives the local calendar date, or the one in g_fixed while its year is not 0.
 */
#include "platform/clock.h"

#include <ctime>

namespace kr {
namespace {
CalendarDate g_fixed{0, 0, 0};
}

CalendarDate Today() {
  if (g_fixed.year != 0) return g_fixed;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void FixToday(CalendarDate date) { g_fixed = date; }

}  // namespace kr
