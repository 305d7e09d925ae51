#include "paf/date_fields.h"

#include <algorithm>
#include <array>

#include "platform/pc_text.h"

namespace kr {
namespace {

constexpr std::array<std::string_view, 14> kMonthTexts = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
    "AUG", "SEP", "OCT", "NOV", "DEC", "SEENOTE", "SEE NOTE"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t FirstDigitFrom(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    if (IsDigit(text[at])) return at;
  }
  return text.size();
}

// The digit rule of the packed date: a "1" only where the quotient is exactly 1, so a value too
// large for the width comes out as all "0".
std::string BinaryDigits(int value, int width) {
  std::string digits;
  for (int k = width - 1; k >= 0; --k) {
    if (value >> k == 1) {
      digits += '1';
      value -= 1 << k;
    } else {
      digits += '0';
    }
  }
  return digits;
}

int MonthCode(std::string_view text) {
  for (size_t i = 0; i < kMonthTexts.size(); ++i) {
    if (text.find(kMonthTexts[i]) != std::string_view::npos) return i < 12 ? int(i) + 1 : 13;
  }
  return 0;
}

std::string_view QualifierBits(std::string_view text) {
  if (text.find("BEF") != std::string_view::npos) return "00";
  if (text.find("ABT") != std::string_view::npos) return "01";
  if (text.find("AFT") != std::string_view::npos) return "11";
  return "10";
}

}  // namespace

int DateYear(const DateField& date) { return date[0] * 16 + (date[1] >> 4); }

std::string DateYearText(const DateField& date) {
  const int year = DateYear(date);
  return year == 0 ? std::string() : std::to_string(year);
}

// The day is the first run of digits when a blank follows it, and the year the next run after
// that blank. When no blank follows the first run of digits ("1850", "ABT 1850", "MAR 1850",
// "JAN 1850/51") that lone number is the year, as a genealogist reads it, and the day is 0; the
// year then ends at the first character that is not a digit, so "1850/51" gives 1850. A text
// without any digit has day 0 and year 0. Month and qualifier are found in every case.
DateField EncodeDate(std::string_view typed) {
  const std::string text = ToCapitals(typed);
  const size_t first_digit = FirstDigitFrom(text, 0);
  const size_t blank = text.find(' ', first_digit);
  int day = 0;
  int year = 0;
  if (blank != std::string::npos) {
    day = DigitRunValue(text, first_digit);
    year = DigitRunValue(text, FirstDigitFrom(text, blank + 1));
  } else {
    year = DigitRunValue(text, first_digit);
  }
  const std::string bits = BinaryDigits(year, 12) + BinaryDigits(MonthCode(text), 5) +
                           BinaryDigits(day, 5) + std::string(QualifierBits(text));
  return DateField{static_cast<uint8_t>(BitsToNumber(std::string_view(bits).substr(0, 8))),
                   static_cast<uint8_t>(BitsToNumber(std::string_view(bits).substr(8, 8))),
                   static_cast<uint8_t>(BitsToNumber(std::string_view(bits).substr(16, 8))), 0};
}

// Characters past the sixteenth would weigh less than 1 and so count for nothing.
uint16_t BitsToNumber(std::string_view bits) {
  if (bits.size() > 16) bits = bits.substr(0, 16);
  const size_t pad = 16 - bits.size();
  unsigned value = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') value += 0x8000u >> (pad + i);
  }
  return static_cast<uint16_t>(value);
}

bool IsSearchDateText(std::string_view text) {
  const std::string capitals = ToCapitals(text);
  const std::string_view date(capitals);
  const size_t first_digit = FirstDigitFrom(date, 0);
  if (first_digit == date.size()) return false;
  // The packed date has no room for a day over 31 or a year over 4095 and writes them as none:
  // the search would find the dates without a day or a year instead of saying why.
  const size_t blank = date.find(' ', first_digit);
  if (blank != std::string_view::npos) {
    return DigitRunValue(date, first_digit) <= 31 &&
           DigitRunValue(date, FirstDigitFrom(date, blank + 1)) <= 4095;
  }
  if (DigitRunValue(date, first_digit) > 4095) return false;
  // The year alone: digits, perhaps a dual year after "/", and nothing after them.
  size_t at = first_digit;
  while (at < date.size() && IsDigit(date[at])) ++at;
  if (at < date.size() && date[at] == '/') {
    ++at;
    while (at < date.size() && IsDigit(date[at])) ++at;
  }
  if (at != date.size()) return false;
  // In front of it, qualifiers and a month only: "AUG 1987" encodes as "0 AUG 1987" does.
  std::string_view before = date.substr(0, first_digit);
  while (!before.empty()) {
    const size_t word_start = before.find_first_not_of(' ');
    if (word_start == std::string_view::npos) break;
    before.remove_prefix(word_start);
    const std::string_view word = before.substr(0, before.find(' '));
    const bool month = std::find(kMonthTexts.begin(), kMonthTexts.begin() + 12, word) !=
                       kMonthTexts.begin() + 12;
    if (word != "ABT" && word != "BEF" && word != "AFT" && !month) return false;
    before.remove_prefix(word.size());
  }
  return true;
}

}  // namespace kr
