#include "search/search_patterns.h"

#include <array>
#include <vector>

#include "platform/pc_text.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

constexpr std::array<std::string_view, 11> kQualifiers = {
    "ABT", "ABOUT", "CAL", "EST", "BEF", "AFT", "BET", "AND", "FROM", "TO", "INT"};

char FoldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A month as its first three letters or more of its English name.
int MonthOfWord(std::string_view word) {
  if (word.size() < 3) return 0;
  for (size_t i = 0; i < kMonthNames.size(); ++i) {
    if (kMonthNames[i].starts_with(word)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool IsQualifier(std::string_view word) {
  for (const std::string_view qualifier : kQualifiers) {
    if (word == qualifier) return true;
  }
  return false;
}

// Digits, and for a year a dual year after a "/" ("1850/51"): the value of the digits before it.
std::optional<int> NumberOfWord(std::string_view word, bool dual_allowed) {
  size_t at = 0;
  while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
  if (at == 0 || at > 6) return std::nullopt;
  if (at < word.size()) {
    if (!dual_allowed || word[at] != '/' || at + 1 == word.size()) return std::nullopt;
    for (size_t rest = at + 1; rest < word.size(); ++rest) {
      if (word[rest] < '0' || word[rest] > '9') return std::nullopt;
    }
  }
  return DigitRunValue(word, 0) == 4096 ? std::nullopt : std::optional<int>(DigitRunValue(word, 0));
}

}  // namespace

TextPattern::TextPattern(std::string_view typed) {
  prefix_ = typed.ends_with('*');
  if (prefix_) typed.remove_suffix(1);
  key_ = SearchKey(typed);
  ascii_ = IsAscii(key_);
}

bool TextPattern::Matches(std::string_view text) const {
  // Most texts are ASCII: folded as they are compared, a scan of a large tree allocates nothing.
  if (IsAscii(text)) {
    if (!ascii_) return false;
    if (prefix_ ? text.size() < key_.size() : text.size() != key_.size()) return false;
    for (size_t i = 0; i < key_.size(); ++i) {
      if (FoldedAscii(text[i]) != key_[i]) return false;
    }
    return true;
  }
  const std::string key = SearchKey(text);
  return prefix_ ? key.starts_with(key_) : key == key_;
}

std::optional<SearchDate> ReadSearchDate(std::string_view typed) {
  const std::string capitals = ToCapitals(typed);
  std::vector<std::string_view> words;
  for (std::string_view rest(capitals); !rest.empty();) {
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const size_t end = std::min(rest.find(' '), rest.size());
    words.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  SearchDate date;
  int pending_number = -1;  // a day when a month follows it, else the year; -1 for none
  bool year_read = false;
  bool qualifier_since = false;  // a word such as AND or TO since the pending number
  for (const std::string_view word : words) {
    if (IsQualifier(word)) {
      qualifier_since = true;
      continue;
    }
    // The second date of a range names its own year; the first one is what is looked for.
    if (year_read) continue;
    if (const int month = MonthOfWord(word)) {
      if (date.month != 0) return std::nullopt;
      date.month = static_cast<uint8_t>(month);
      if (pending_number >= 0) {
        // Day 0 is no day, as the PAF form has always taken "0 AUG 1987".
        if (pending_number > 31) return std::nullopt;
        date.day = static_cast<uint8_t>(pending_number);
        pending_number = -1;
      }
      continue;
    }
    const std::optional<int> number = NumberOfWord(word, true);
    if (!number) return std::nullopt;
    if (pending_number >= 0) {
      if (!qualifier_since) return std::nullopt;
      date.year = pending_number;
      year_read = true;
      continue;
    }
    qualifier_since = false;
    if (date.month != 0) {
      date.year = *number;
      year_read = true;
    } else {
      pending_number = *number;
    }
  }
  if (!year_read && pending_number >= 0) {
    date.year = pending_number;
    year_read = true;
  }
  if (!year_read || date.year == 0) return std::nullopt;
  return date;
}

bool DateMatches(const SearchDate& wanted, const DateValue& date) {
  if (date.year == 0) return false;
  const bool in_years = date.end_year > date.year
                            ? wanted.year >= date.year && wanted.year <= date.end_year
                            : wanted.year == date.year;
  if (!in_years) return false;
  if (wanted.month != 0 && (wanted.year != date.year || wanted.month != date.month)) return false;
  if (wanted.day != 0 && wanted.day != date.day) return false;
  return true;
}

}  // namespace kr
