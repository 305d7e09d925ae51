#pragma once
// The 4-byte packed date of PAF: year (12 bits), month code (5), day (5), qualifier (2), then a
// zero byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "paf/records.h"

namespace kr {

// The year as decimal text; empty when the year is 0.
std::string DateYearText(const DateField& date);
// The field a typed date stands for (text not empty).
DateField EncodeDate(std::string_view text);
// Up to 16 characters "0"/"1", most significant first.
uint16_t BitsToNumber(std::string_view bits);

}  // namespace kr
