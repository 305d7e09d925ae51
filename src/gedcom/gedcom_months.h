#pragma once
// The months of GEDCOM's dates in the Gregorian and Julian calendars, as its date values spell
// them; month n is element n - 1.
#include <array>
#include <string_view>

namespace kr {

inline constexpr std::array<std::string_view, 12> kGedcomMonths = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace kr
