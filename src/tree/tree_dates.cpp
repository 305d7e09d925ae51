#include "tree/tree_dates.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "gedcom/gedcom_date_reader.h"
#include "gedcom/gedcom_months.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

constexpr std::array<std::string_view, 13> kHebrewMonths = {
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
constexpr std::array<std::string_view, 13> kFrenchMonths = {
    "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
    "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

// The words of a date, upper case, at most a handful: a longer text is no date.
class DateWords {
 public:
  static constexpr size_t kMost = 12;

  explicit DateWords(std::string_view value) {
    size_t at = 0;
    while (at < value.size()) {
      while (at < value.size() && IsBlank(value[at])) ++at;
      if (at == value.size()) break;
      size_t end = at;
      while (end < value.size() && !IsBlank(value[end])) ++end;
      if (count_ == kMost || end - at > kLongestWord) {
        too_many_ = true;
        return;
      }
      std::string& word = words_[count_++];
      word = ToCapitals(value.substr(at, end - at));
      at = end;
    }
  }
  bool Readable() const { return !too_many_ && count_ > 0; }
  size_t Count() const { return count_; }
  const std::string& operator[](size_t at) const { return words_[at]; }
  size_t Find(std::string_view word, size_t from) const {
    for (size_t at = from; at < count_; ++at) {
      if (words_[at] == word) return at;
    }
    return count_;
  }

 private:
  static constexpr size_t kLongestWord = 24;
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  std::array<std::string, kMost> words_;
  size_t count_ = 0;
  bool too_many_ = false;
};

std::optional<DateCalendar> CalendarOfWord(const std::string& word) {
  if (word == "@#DGREGORIAN@" || word == "GREGORIAN") return DateCalendar::Gregorian;
  if (word == "@#DJULIAN@" || word == "JULIAN") return DateCalendar::Julian;
  if (word == "@#DHEBREW@" || word == "HEBREW") return DateCalendar::Hebrew;
  if (word == "@#DFRENCH_R@" || word == "FRENCH_R") return DateCalendar::FrenchRepublican;
  if (word.starts_with("@#D") || (word.starts_with("_") && word.size() > 1)) {
    return DateCalendar::Other;
  }
  return std::nullopt;
}

template <size_t N>
uint8_t MonthIn(const std::array<std::string_view, N>& months, std::string_view word) {
  for (size_t m = 0; m < months.size(); ++m) {
    if (word == months[m]) return static_cast<uint8_t>(m + 1);
  }
  return 0;
}

uint8_t MonthOf(DateCalendar calendar, std::string_view word) {
  switch (calendar) {
    case DateCalendar::Hebrew: return MonthIn(kHebrewMonths, word);
    case DateCalendar::FrenchRepublican: return MonthIn(kFrenchMonths, word);
    case DateCalendar::Other: {
      const uint8_t month = MonthIn(kGedcomMonths, word);
      if (month != 0) return month;
      return MonthIn(kHebrewMonths, word) ? MonthIn(kHebrewMonths, word)
                                          : MonthIn(kFrenchMonths, word);
    }
    default: return MonthIn(kGedcomMonths, word);
  }
}

// Digits only, at most nine of them (the value fits an int32).
std::optional<int32_t> NumberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

struct SimpleDate {
  bool read = false;
  int32_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  DateCalendar calendar = DateCalendar::Gregorian;
};

// "[calendar] [[day] month] year[/yy] [epoch]" from words [at, stop).
SimpleDate ReadSimpleDate(const DateWords& words, size_t at, size_t stop) {
  SimpleDate date;
  if (at < stop) {
    if (const std::optional<DateCalendar> calendar = CalendarOfWord(words[at])) {
      date.calendar = *calendar;
      ++at;
    }
  }
  bool before_common_era = false;
  if (stop > at) {
    const std::string& last = words[stop - 1];
    if (last == "B.C." || last == "BC" || last == "BCE") {
      before_common_era = true;
      --stop;
    }
  }
  const size_t parts = stop - at;
  if (parts == 0 || parts > 3) return date;
  std::string_view year = words[stop - 1];
  // A dual year, "1750/51", is read as its first year.
  if (const size_t slash = year.find('/'); slash != std::string_view::npos) {
    if (!NumberOf(year.substr(slash + 1))) return date;
    year = year.substr(0, slash);
  }
  const std::optional<int32_t> year_value = NumberOf(year);
  if (!year_value) return date;
  date.year = before_common_era ? -*year_value : *year_value;
  if (parts >= 2) {
    date.month = MonthOf(date.calendar, words[stop - 2]);
    if (date.month == 0) return date;
  }
  if (parts == 3) {
    const std::optional<int32_t> day = NumberOf(words[at]);
    if (!day || *day < 1 || *day > 31) return date;
    date.day = static_cast<uint8_t>(*day);
  }
  date.read = true;
  return date;
}

void Take(TreeDate& date, const SimpleDate& simple) {
  date.year = simple.year;
  date.month = simple.month;
  date.day = simple.day;
  date.calendar = simple.calendar;
}

TreeDate ReadDateValue(std::string_view value) {
  TreeDate date;
  const size_t first_visible = value.find_first_not_of(" \t");
  if (first_visible != std::string_view::npos && value[first_visible] == '(') {
    date.qualifier = DateQualifier::Phrase;
    return date;
  }
  // The one calendar escape with a blank inside.
  std::string joined(value.substr(0, 256));
  for (std::string_view french : {"@#DFRENCH R@", "@#dfrench r@"}) {
    if (const size_t at = joined.find(french); at != std::string::npos) joined[at + 9] = '_';
  }
  const DateWords words(joined);
  date.qualifier = DateQualifier::Unreadable;
  if (value.size() > joined.size() || !words.Readable()) return date;

  const std::string& first = words[0];
  DateQualifier qualifier = DateQualifier::None;
  size_t at = 1;
  size_t stop = words.Count();
  size_t second = 0;  // where the second date of a range or period starts; 0 for none
  if (first == "ABT") {
    qualifier = DateQualifier::About;
  } else if (first == "CAL") {
    qualifier = DateQualifier::Calculated;
  } else if (first == "EST") {
    qualifier = DateQualifier::Estimated;
  } else if (first == "BEF") {
    qualifier = DateQualifier::Before;
  } else if (first == "AFT") {
    qualifier = DateQualifier::After;
  } else if (first == "TO") {
    qualifier = DateQualifier::To;
  } else if (first == "BET" || first == "FROM") {
    stop = words.Find(first == "BET" ? "AND" : "TO", 1);
    if (stop < words.Count()) second = stop + 1;
    if (first == "BET") {
      if (second == 0) return date;
      qualifier = DateQualifier::Between;
    } else {
      qualifier = second == 0 ? DateQualifier::From : DateQualifier::FromTo;
    }
  } else if (first == "INT") {
    qualifier = DateQualifier::Interpreted;
    for (size_t w = 1; w < words.Count(); ++w) {
      if (words[w].starts_with("(")) {
        stop = w;
        break;
      }
    }
  } else {
    at = 0;
  }
  const SimpleDate simple = ReadSimpleDate(words, at, stop);
  if (!simple.read) return date;
  Take(date, simple);
  date.qualifier = qualifier;
  if (second != 0) {
    const SimpleDate end = ReadSimpleDate(words, second, words.Count());
    if (!end.read) {
      date = TreeDate{};
      date.qualifier = DateQualifier::Unreadable;
      return date;
    }
    date.end_year = end.year;
  }
  return date;
}

}  // namespace

TreeDate ReadTreeDate(std::string_view value) {
  // "Tuesday, 9th November 1841" is the date it names; its text stays as written.
  if (const std::optional<std::string> standard = DateFromEnglishWords(value)) {
    return ReadDateValue(*standard);
  }
  TreeDate date = ReadDateValue(value);
  // What is no date still gives the year it names, so that the person has years in the listing
  // and a search by year finds it; not one of another calendar, which is no year of ours.
  const bool unread = date.qualifier == DateQualifier::Phrase ||
                      date.qualifier == DateQualifier::Unreadable;
  if (unread && value.find("@#D") == std::string_view::npos) date.year = YearOfDatePhrase(value);
  return date;
}

}  // namespace kr
