/*
 * Turns one GEDCOM date value into the short text the date field is encoded from, and notes what
 * was lost on the way. MapGedcomDate splits the value into upper-case words, lets the leading
 * keyword choose a qualifier and the span of words holding the date, and hands that span to
 * ReadSimpleDate. A reason for dropping the date ends the work with no text; otherwise DateText
 * writes the parts out again. A value keeps at most one loss, so the order of the checks decides
 * which one is reported.
 */
#include "gedcom/gedcom_date_reader.h"

#include <array>
#include <vector>

namespace kr {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The largest year the field's 12 bits hold.
constexpr int kLatestYear = 4095;

// Empty text does not count as digits, so "/05", with nothing before its slash, is dropped as not
// a date.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a run of at most five digits; longer runs are out of range anyway.
int NumberOf(std::string_view digits) {
  // The limit on the length also keeps the sum below from overflowing an int.
  if (digits.size() > 5) return kLatestYear + 1;
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Runs of separators give no empty words, and a value of nothing else gives an empty list. Only a
// to z are raised; other bytes pass unchanged.
std::vector<std::string> UpperWords(std::string_view value) {
  std::vector<std::string> words;
  std::string word;
  for (char c : value) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has unspecified contents, so it is emptied before the next word is
      // gathered.
      word.clear();
    } else {
      word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// A day or month of 0 is one the value did not give. Once dropped holds a reason the other fields
// may be half filled and must not be used.
struct SimpleDate {
  int day = 0;
  int month = 0;
  int year = 0;
  bool dual_year = false;
  bool julian = false;
  std::string dropped;  // why the date cannot be held; empty when it can
};

bool IsCalendarWord(const std::string& word) {
  return word.starts_with("@#D") || word == "GREGORIAN" || word == "JULIAN" || word == "HEBREW" ||
         word == "FRENCH_R" || (word.starts_with("_") && word.size() > 1);
}

// "[calendar] [[day] month] year [epoch]" from words[at], up to the word stop (exclusive).
SimpleDate ReadSimpleDate(const std::vector<std::string>& words, size_t at, size_t stop) {
  SimpleDate date;
  if (at < stop && IsCalendarWord(words[at])) {
    const std::string& calendar = words[at++];
    if (calendar == "@#DJULIAN@" || calendar == "JULIAN") {
      date.julian = true;
    } else if (calendar != "@#DGREGORIAN@" && calendar != "GREGORIAN") {
      date.dropped = "a date of another calendar";
      return date;
    }
  }
  // The views point into words, which must outlive them. Parts are read from the back, as only the
  // year is required: in "5 MAR 1900" the last part is the year, the one before it the month and
  // the first the day.
  std::vector<std::string_view> parts(words.begin() + static_cast<std::ptrdiff_t>(at),
                                      words.begin() + static_cast<std::ptrdiff_t>(stop));
  // Tested before the number of parts, so that "5 MAR 44 BC", which has four, is reported as
  // before the common era and not as no date.
  if (!parts.empty() && (parts.back() == "B.C." || parts.back() == "BC" || parts.back() == "BCE")) {
    date.dropped = "a year before the common era";
    return date;
  }
  if (parts.empty() || parts.size() > 3) {
    date.dropped = parts.empty() ? "no year" : "not a date";
    return date;
  }
  std::string_view year = parts.back();
  // "1699/00" gives the year 1699 and marks the date as dual; the part after the slash is only
  // checked to be digits.
  if (const size_t slash = year.find('/'); slash != std::string_view::npos) {
    if (!AllDigits(year.substr(slash + 1))) {
      date.dropped = "not a date";
      return date;
    }
    year = year.substr(0, slash);
    date.dual_year = true;
  }
  if (!AllDigits(year)) {
    // "5 MAR" and a lone "MAR" both lack a year, the second recognized by the loop over the
    // months; any other lone word is not a date.
    date.dropped = parts.size() == 1 ? "not a date" : "no year";
    for (std::string_view month : kMonths) {
      if (year == month) date.dropped = "no year";
    }
    return date;
  }
  date.year = NumberOf(year);
  if (date.year < 1 || date.year > kLatestYear) {
    date.dropped = "a year the field cannot hold";
    return date;
  }
  if (parts.size() >= 2) {
    for (size_t m = 0; m < kMonths.size(); ++m) {
      if (parts[parts.size() - 2] == kMonths[m]) date.month = static_cast<int>(m) + 1;
    }
    if (date.month == 0) {
      date.dropped = "a month of another calendar, or not a date";
      return date;
    }
  }
  if (parts.size() == 3) {
    date.day = AllDigits(parts[0]) ? NumberOf(parts[0]) : 0;
    if (date.day < 1 || date.day > 31) {
      date.dropped = "not a date";
      return date;
    }
  }
  return date;
}

std::string DateText(std::string_view qualifier, const SimpleDate& date, bool year_only) {
  std::string text(qualifier);
  if (!text.empty()) text += ' ';
  if (!year_only && date.day != 0) text += std::to_string(date.day) + ' ';
  if (!year_only && date.month != 0) text += std::string(kMonths[date.month - 1]) + ' ';
  return text + std::to_string(date.year);
}

// Gives words.size() when the word is absent, which serves as an exclusive end: "FROM 1900"
// without TO is read to its last word.
size_t FindWord(const std::vector<std::string>& words, std::string_view word, size_t from) {
  for (size_t at = from; at < words.size(); ++at) {
    if (words[at] == word) return at;
  }
  return words.size();
}

}  // namespace

MappedDate MapGedcomDate(std::string_view value) {
  // The one calendar escape with a blank inside.
  std::string joined(value);
  for (std::string_view french : {"@#DFRENCH R@", "@#dfrench r@"}) {
    if (const size_t at = joined.find(french); at != std::string::npos) joined[at + 9] = '_';
  }
  const std::vector<std::string> words = UpperWords(joined);
  MappedDate mapped;
  if (words.empty()) return mapped;
  // The text is set only after the last check that can drop the date, so it is still empty here; a
  // loss noted earlier is overwritten.
  auto dropped = [&mapped](std::string why) {
    mapped.loss = ImportLoss::DateDropped;
    mapped.why = std::move(why);
    return mapped;
  };
  if (words[0].starts_with("(")) return dropped("a date phrase");

  std::string_view qualifier;
  bool year_only = false;
  size_t at = 1;
  size_t stop = words.size();
  const std::string& first = words[0];
  if (first == "ABT" || first == "BEF" || first == "AFT") {
    qualifier = first;
  } else if (first == "EST" || first == "CAL") {
    qualifier = "ABT";
    mapped.loss = ImportLoss::DateApproximated;
    mapped.why = first + " stored as ABT";
  } else if (first == "BET" || first == "FROM") {
    qualifier = "AFT";
    year_only = true;
    // "BET 5 MAR 1900 AND 1905" stops at AND and becomes "AFT 1900"; the second date is not read.
    stop = FindWord(words, first == "BET" ? "AND" : "TO", 1);
    if (first == "BET" && stop == words.size()) return dropped("BET without AND");
    mapped.loss = ImportLoss::DateRange;
    mapped.why = (first == "BET" ? "a range" : "a period") +
                 std::string(" stored as AFT and the year of its first date");
  } else if (first == "TO") {
    qualifier = "BEF";
    year_only = true;
    mapped.loss = ImportLoss::DateRange;
    mapped.why = "a period stored as BEF and its year";
  } else if (first == "INT") {
    stop = words.size();
    for (size_t w = 1; w < words.size(); ++w) {
      if (words[w].starts_with("(")) {
        stop = w;
        break;
      }
    }
    if (stop < words.size()) {
      mapped.loss = ImportLoss::DatePhrase;
      mapped.why = "the phrase of an interpreted date left out";
    }
  } else {
    at = 0;
  }
  const SimpleDate date = ReadSimpleDate(words, at, stop);
  if (!date.dropped.empty()) return dropped(date.dropped);
  mapped.text = DateText(qualifier, date, year_only);
  // A loss set by the keyword takes precedence, then the Julian calendar, then the dual year:
  // "@#DJULIAN@ 1699/00" is reported as Julian only.
  if (!mapped.loss && date.julian) {
    mapped.loss = ImportLoss::JulianDate;
    mapped.why = "a Julian date stored as written";
  }
  if (!mapped.loss && date.dual_year && !year_only) {
    mapped.loss = ImportLoss::DualYear;
    mapped.why = "a dual year stored as its first year";
  }
  return mapped;
}

}  // namespace kr
