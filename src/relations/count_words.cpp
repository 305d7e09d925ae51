/*
 * Turns a count into words by writing it out as a cheque amount and cutting off the cents.
 * CountWord answers 0, 1 and 2 itself and passes other counts as text to NumberWords. That text is
 * made a plain decimal with exactly two decimals, then consumed from the right: the cents first,
 * then groups of up to three digits. Each group's words go in front of the result so far, so the
 * order of these steps matters.
 */
#include "relations/count_words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace kr {
namespace {

// Entries 1-20 are the words of 1 to 20; entry 18 + t is the word of t tens (t = 2 to 9).
constexpr std::array<std::string_view, 28> kNumberWordTable = {
    "",        "one",     "two",       "three",    "four",    "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",  "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen", "twenty",
    "thirty",  "forty",   "fifty",     "sixty",    "seventy", "eighty",  "ninety"};

// Group 1 is the cents, group 2 the units; each scale word carries its own blanks.
std::string_view ScaleWord(int group) {
  switch (group) {
    case 3: return " thousand ";
    case 4: return " million ";
    case 5: return " billion ";
    default: return " ";
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reading rules shared by IntegerOfText and the zero test of an amount; the magnitude
// saturates at limit + 1 so that any overflow is seen.
struct SignedReading {
  bool negative = false;
  int64_t magnitude = 0;
};

// Blanks and one sign may come before the first digit, and commas are skipped after it, so "-
// 1,234" reads as minus 1234. Anything else ends the reading, and text without digits gives 0.
SignedReading ReadSignedDigits(std::string_view text, int64_t limit) {
  SignedReading reading;
  bool signed_already = false;
  bool digits_seen = false;
  for (char c : text) {
    if (IsDigit(c)) {
      digits_seen = true;
      reading.magnitude = std::min(reading.magnitude * 10 + (c - '0'), limit + 1);
    } else if (!digits_seen && IsBlank(c)) {
      continue;
    } else if (!digits_seen && (c == '+' || c == '-')) {
      if (signed_already) break;
      signed_already = true;
      reading.negative = c == '-';
    } else if (digits_seen && c == ',') {
      continue;
    } else {
      break;
    }
  }
  return reading;
}

std::string TrimRight(std::string_view text, std::string_view characters) {
  size_t end = text.find_last_not_of(characters);
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// "1.5E+03" -> "1500", "-1.5E-02" -> "-0.015": the mantissa written out as a plain decimal.
std::string ExpandExponent(std::string_view text) {
  std::string trimmed = TrimRight(text, " ");
  size_t length = trimmed.size();
  // Four characters of exponent need at least one of mantissa before them; text without such an
  // ending goes back unchanged.
  if (length < 5) return std::string(text);
  char marker = trimmed[length - 4];
  char exponent_sign = trimmed[length - 3];
  if ((marker != 'E' && marker != 'D') || (exponent_sign != '+' && exponent_sign != '-') ||
      !IsDigit(trimmed[length - 2]) || !IsDigit(trimmed[length - 1])) {
    return std::string(text);
  }
  int exponent = (trimmed[length - 2] - '0') * 10 + (trimmed[length - 1] - '0');
  std::string_view mantissa = std::string_view(trimmed).substr(0, length - 4);
  if (exponent == 0) return std::string(mantissa);

  std::string sign;
  std::string digits;
  // Counts the digits before the point, not characters, so a sign does not shift it.
  size_t point = std::string::npos;
  for (char c : mantissa) {
    if (c == '-' || c == '+') {
      if (digits.empty() && sign.empty()) sign = c;
    } else if (c == '.') {
      if (point == std::string::npos) point = digits.size();
    } else if (IsDigit(c)) {
      digits += c;
    }
  }
  if (point == std::string::npos) point = digits.size();

  if (exponent_sign == '-') return sign + "0." + std::string(exponent - 1, '0') + digits;
  // For "1.25E+01" the point moves from 1 to 2 in "125", giving "12.5"; past the last digit, zeros
  // fill the gap.
  size_t new_point = point + exponent;
  if (new_point >= digits.size()) return sign + digits + std::string(new_point - digits.size(), '0');
  return sign + digits.substr(0, new_point) + "." + digits.substr(new_point);
}

std::string TrimBoth(std::string_view text) {
  // The explicit length keeps the NUL in the set; a plain literal would end before it.
  constexpr std::string_view kSpace(" \t\0", 3);
  size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(kSpace);
  return std::string(text.substr(start, end - start + 1));
}

std::string GroupWords(int value) {
  // Keeps every table index below in range; zero has no words.
  if (value < 1 || value > 999) return {};
  std::string words;
  if (value >= 100) {
    words = std::string(kNumberWordTable[value / 100]) + " hundred ";
    value %= 100;
  }
  // 45 takes entry 22, "forty", then "-five"; 30 leaves nothing over and so gets no hyphen.
  if (value > 20) {
    words += kNumberWordTable[18 + value / 10];
    value %= 10;
    if (value > 0) words += '-';
  }
  if (value > 0) words += kNumberWordTable[value];
  return words;
}

// Values outside 16 bits give 0, not a clipped number. The limit of 32768 lets -32768 through,
// while "99999" stops at 32769 and is refused.
int16_t IntegerOfText(std::string_view text) {
  SignedReading reading = ReadSignedDigits(text, 32768);
  if (reading.negative) {
    return reading.magnitude > 32768 ? 0 : static_cast<int16_t>(-reading.magnitude);
  }
  return reading.magnitude > 32767 ? 0 : static_cast<int16_t>(reading.magnitude);
}

std::string NumberWords(std::string_view number_text) {
  std::string text = TrimBoth(ExpandExponent(number_text));

  size_t point = text.find('.');
  if (point != std::string::npos) {
    // "1.5" becomes "1.500" and is cut to "1.50"; further decimals are dropped without rounding.
    text += "00";
    text.resize(point + 3);
  } else {
    text += ".00";
  }

  std::string result;
  constexpr int64_t kNoLimit = INT64_C(1) << 60;
  // Only the whole part is tested, so "0.50" is void too.
  if (ReadSignedDigits(text.substr(0, text.find('.')), kNoLimit).magnitude == 0) {
    result = "Void Void Void Void";
  } else {
    int cents = IntegerOfText(std::string_view(text).substr(text.size() - 2));
    result = "and " + (cents == 0 ? std::string("NO") : GroupWords(cents)) + "/100";
    // Drops the point and cents, leaving whole digits for the loop.
    text.resize(text.size() - 3);
    for (int group = 2; !text.empty(); ++group) {
      size_t take = std::min<size_t>(3, text.size());
      int value = IntegerOfText(std::string_view(text).substr(text.size() - take));
      text.resize(text.size() - take);
      // An empty group loses its scale word as well: 1000005 gives "one million five".
      if (value != 0) result = GroupWords(value) + std::string(ScaleWord(group)) + result;
    }
  }
  if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') result[0] -= 'a' - 'A';
  return result;
}

}  // namespace

std::string CountWord(int16_t count) {
  if (count == 0) return "No Times";
  if (count == 1) return "Once";
  if (count == 2) return "Twice";
  std::string number = std::to_string(count);
  // The blank takes the place of a minus sign, and NumberWords trims it.
  if (count >= 0) number.insert(0, " ");
  // For 12 this gives "Twelve and NO/100", of which "Twelve" is kept.
  std::string words = NumberWords(number);
  // A whole number always ends with " and NO/100".
  words.resize(words.size() >= 11 ? words.size() - 11 : 0);
  return words + " Times";
}

}  // namespace kr
