#pragma once
// The 4-byte packed date of PAF: year (12 bits), month code (5), day (5), qualifier (2), then a
// zero byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "paf/records.h"

namespace kr {

// The year of the date, 0 for none.
int DateYear(const DateField& date);
// The year as decimal text; empty when the year is 0.
std::string DateYearText(const DateField& date);
// The field a typed date stands for (text not empty).
DateField EncodeDate(std::string_view text);
// True for a date text the search form takes: every text the encoding has a rule for (a blank
// follows the first run of digits, as in "12 JAN 1850" or "BEF 0 1850"), and a year alone with at
// most a qualifier and a month before it ("1850", "ABT 1850", "1850/51", "AUG 1987", which
// encodes as "0 AUG 1987"). A text without a digit ("foo") would silently find nothing; so would
// a day over 31 or a year over 4095 ("12 JAN 18500"), which the field holds as none.
bool IsSearchDateText(std::string_view text);
// Up to 16 characters "0"/"1", most significant first.
uint16_t BitsToNumber(std::string_view bits);

}  // namespace kr
