#pragma once
// What the search form's texts ask for in a tree held as written: names and places letter case
// and accents aside, dates by their value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kr {

// A name or place as typed: "dabrowski" stands for Dąbrowski and DĄBROWSKI, "OLAFSDOTTIR" for
// Ólafsdóttir; a "*" at the end for every text that begins with what comes before it.
class TextPattern {
 public:
  TextPattern() = default;
  explicit TextPattern(std::string_view typed);
  bool Matches(std::string_view text) const;

 private:
  std::string key_;
  bool prefix_ = false;
  bool ascii_ = true;  // the key is: a text of ASCII alone is compared without folding it first
};

// A date as the form takes it: a year, with a month and a day before it when they are given.
struct SearchDate {
  int32_t year = 0;
  uint8_t month = 0;  // 1 to 12; 0 for any
  uint8_t day = 0;    // 0 for any
};

// "1850", "MAR 1850", "12 MAR 1850", "1850/51", with any qualifier in front ("ABT", "BEF", "BET
// ... AND ...") set aside, and months as their first three letters or in full; none for a text
// that names no year, a day over 31 or a word the form cannot read.
std::optional<SearchDate> ReadSearchDate(std::string_view typed);

// A stored date's value: for a range or a period, the first date and the year it ends in.
struct DateValue {
  int32_t year = 0;
  int32_t end_year = 0;  // 0 for a single date
  uint8_t month = 0;
  uint8_t day = 0;
};

// The year matches the date's year, or any year a range or period covers; a month and a day,
// when asked for, must be the date's own.
bool DateMatches(const SearchDate& wanted, const DateValue& date);

}  // namespace kr
