#include "gedcom/gedcom_date_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "gedcom/gedcom_months.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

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

std::vector<std::string> UpperWords(std::string_view value) {
  std::vector<std::string> words;
  std::string word;
  for (char c : value) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += ToCapital(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// A name given whole or cut to three letters or more ("SEPT", "NOV"), as English writers cut
// them; the number from 1, 0 for none.
int NameNumber(std::string_view word, const auto& names) {
  if (word.size() < 3) return 0;
  for (size_t n = 0; n < names.size(); ++n) {
    if (names[n].starts_with(word)) return static_cast<int>(n) + 1;
  }
  return 0;
}

// "9TH", "1ST", "22ND", "3RD" as their digits; other words unchanged.
std::string_view WithoutOrdinal(std::string_view word) {
  if (word.size() < 3) return word;
  const std::string_view suffix = word.substr(word.size() - 2);
  const std::string_view digits = word.substr(0, word.size() - 2);
  if ((suffix == "ST" || suffix == "ND" || suffix == "RD" || suffix == "TH") &&
      AllDigits(digits)) {
    return digits;
  }
  return word;
}

// A date written out in English words ("TUESDAY, 9TH NOVEMBER 1841", "NOVEMBER 9, 1841", "THE
// 9TH OF NOV. 1841") in the form the field is read from ("9 NOV 1841"); nothing when the words
// are no such date, or already are that form.
std::optional<std::vector<std::string>> DateFromWords(std::vector<std::string_view> parts) {
  std::vector<std::string> plain;
  bool rewritten = false;
  for (std::string_view part : parts) {
    std::string_view word = part;
    while (!word.empty() && (word.back() == ',' || word.back() == '.')) word.remove_suffix(1);
    const std::string_view bare = WithoutOrdinal(word);
    if (bare.size() != part.size()) rewritten = true;
    if (bare.empty() || bare == "THE" || bare == "OF") {
      rewritten = true;
      continue;
    }
    if (plain.empty() && !AllDigits(bare) && NameNumber(bare, kWeekdayNames) != 0 &&
        NameNumber(bare, kMonthNames) == 0) {
      rewritten = true;
      continue;
    }
    plain.emplace_back(bare);
  }
  for (std::string& word : plain) {
    if (AllDigits(word) || word.find('/') != std::string::npos) continue;
    const int month = NameNumber(word, kMonthNames);
    if (month == 0) return std::nullopt;
    if (word != kGedcomMonths[month - 1]) {
      word = kGedcomMonths[month - 1];
      rewritten = true;
    }
  }
  // The month first ("NOVEMBER 9 1841"): the day goes before it.
  if (plain.size() == 3 && !AllDigits(plain[0]) && AllDigits(plain[1])) {
    std::swap(plain[0], plain[1]);
    rewritten = true;
  }
  if (!rewritten) return std::nullopt;
  return plain;
}

struct SimpleDate {
  int day = 0;
  int month = 0;
  int year = 0;
  bool dual_year = false;
  bool julian = false;
  std::string dropped;  // why the date cannot be held; empty when it can
  // Set with dropped when the date's year is none this field can hold (another calendar's,
  // before the common era, past its range): no year of it is kept either.
  bool no_year_of_ours = false;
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
      date.no_year_of_ours = true;
      return date;
    }
  }
  std::vector<std::string_view> parts(words.begin() + static_cast<std::ptrdiff_t>(at),
                                      words.begin() + static_cast<std::ptrdiff_t>(stop));
  if (!parts.empty() && (parts.back() == "B.C." || parts.back() == "BC" || parts.back() == "BCE")) {
    date.dropped = "a year before the common era";
    date.no_year_of_ours = true;
    return date;
  }
  if (parts.empty() || parts.size() > 3) {
    date.dropped = parts.empty() ? "no year" : "not a date";
    return date;
  }
  std::string_view year = parts.back();
  if (const size_t slash = year.find('/'); slash != std::string_view::npos) {
    if (!AllDigits(year.substr(slash + 1))) {
      date.dropped = "not a date";
      return date;
    }
    year = year.substr(0, slash);
    date.dual_year = true;
  }
  if (!AllDigits(year)) {
    date.dropped = parts.size() == 1 ? "not a date" : "no year";
    for (std::string_view month : kGedcomMonths) {
      if (year == month) date.dropped = "no year";
    }
    return date;
  }
  date.year = NumberOf(year);
  if (date.year < 1 || date.year > kLatestYear) {
    date.dropped = "a year the field cannot hold";
    date.no_year_of_ours = true;
    return date;
  }
  if (parts.size() >= 2) {
    for (size_t m = 0; m < kGedcomMonths.size(); ++m) {
      if (parts[parts.size() - 2] == kGedcomMonths[m]) date.month = static_cast<int>(m) + 1;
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
  if (!year_only && date.month != 0) text += std::string(kGedcomMonths[date.month - 1]) + ' ';
  return text + std::to_string(date.year);
}

// The first year a text holds that is no date as a whole ("WINTER 1850", "(born 1850)"), or 0:
// a number of three or four digits the field can hold, brackets and punctuation around it aside.
int YearInPhrase(const std::vector<std::string>& words, size_t at, size_t stop) {
  for (size_t w = at; w < stop; ++w) {
    std::string_view word = words[w];
    while (!word.empty() && !AllDigits(word.substr(0, 1))) word.remove_prefix(1);
    const size_t end = std::min(word.find_first_not_of("0123456789"), word.size());
    const std::string_view digits = word.substr(0, end);
    if (digits.size() < 3 || digits.size() > 4) continue;
    const int year = NumberOf(digits);
    if (year >= 1 && year <= kLatestYear) return year;
  }
  return 0;
}

// "ABOUT", "CIRCA", "C.", "BEFORE", "AFTER" and the cut forms with a full stop, as the
// qualifier they mean.
std::optional<std::string_view> QualifierInWords(std::string_view word) {
  if (word.ends_with('.')) word.remove_suffix(1);
  for (std::string_view about : {"ABOUT", "CIRCA", "CA", "C", "ABT"}) {
    if (word == about) return "ABT";
  }
  if (word == "BEFORE" || word == "BEF") return "BEF";
  if (word == "AFTER" || word == "AFT") return "AFT";
  return std::nullopt;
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

std::optional<std::string> DateFromEnglishWords(std::string_view value) {
  const std::vector<std::string> words = UpperWords(value.substr(0, 256));
  if (words.empty()) return std::nullopt;
  std::string qualifier;
  size_t at = 0;
  bool rewritten = false;
  for (std::string_view keyword : {"ABT", "BEF", "AFT", "EST", "CAL", "TO"}) {
    if (words[0] == keyword) {
      qualifier = keyword;
      at = 1;
    }
  }
  if (at == 0) {
    if (const std::optional<std::string_view> meant = QualifierInWords(words[0])) {
      qualifier = *meant;
      at = 1;
      rewritten = true;
    }
  }
  const std::vector<std::string_view> parts(words.begin() + static_cast<std::ptrdiff_t>(at),
                                            words.end());
  std::optional<std::vector<std::string>> plain = DateFromWords(parts);
  if (!plain && !rewritten) return std::nullopt;
  const std::vector<std::string> rest = plain ? *plain : std::vector<std::string>(parts.begin(), parts.end());
  if (rest.empty()) return std::nullopt;
  std::string text = qualifier;
  for (const std::string& word : rest) text += (text.empty() ? "" : " ") + word;
  return text;
}

int YearOfDatePhrase(std::string_view value) {
  const std::vector<std::string> words = UpperWords(value.substr(0, 256));
  return YearInPhrase(words, 0, words.size());
}

MappedDate MapGedcomDate(std::string_view value) {
  // Read as the date in GEDCOM's form it names, and listed as read.
  if (const std::optional<std::string> standard = DateFromEnglishWords(value)) {
    MappedDate mapped = MapGedcomDate(*standard);
    if (!mapped.text.empty() && mapped.loss != ImportLoss::DateYearKept) {
      mapped.why = "read as " + mapped.text + (mapped.loss ? "; " + mapped.why : std::string());
      mapped.loss = ImportLoss::DateInWords;
    }
    return mapped;
  }
  // The one calendar escape with a blank inside.
  std::string joined(value);
  for (std::string_view french : {"@#DFRENCH R@", "@#dfrench r@"}) {
    if (const size_t at = joined.find(french); at != std::string::npos) joined[at + 9] = '_';
  }
  const std::vector<std::string> words = UpperWords(joined);
  MappedDate mapped;
  if (words.empty()) return mapped;
  std::string_view qualifier;
  // What cannot be read as a date still keeps a year it names, behind the qualifier read so far.
  auto dropped = [&](std::string why, size_t from, size_t to) {
    if (const int year = YearInPhrase(words, from, to); year != 0) {
      mapped.text = std::string(qualifier) + (qualifier.empty() ? "" : " ") + std::to_string(year);
      mapped.loss = ImportLoss::DateYearKept;
      mapped.why = fmt::format("{}; only its year {} kept", why, year);
    } else {
      mapped.text.clear();
      mapped.loss = ImportLoss::DateDropped;
      mapped.why = std::move(why);
    }
    return mapped;
  };
  if (words[0].starts_with("(")) return dropped("a date phrase", 0, words.size());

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
    stop = FindWord(words, first == "BET" ? "AND" : "TO", 1);
    if (first == "BET" && stop == words.size()) return dropped("BET without AND", 1, stop);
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
  if (!date.dropped.empty()) {
    if (date.no_year_of_ours) {
      mapped.loss = ImportLoss::DateDropped;
      mapped.why = date.dropped;
      return mapped;
    }
    return dropped(date.dropped, at, stop);
  }
  mapped.text = DateText(qualifier, date, year_only);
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
