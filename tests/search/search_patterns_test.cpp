#include "search/search_patterns.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(SearchPatternsTest, NamesMatchLetterCaseAndAccentsAside) {
  struct Case {
    const char* typed;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"dabrowski", "Dąbrowski", true},  {"OLAFSDOTTIR", "Ólafsdóttir", true},
      {"zielinski", "ZIELIŃSKI", true},  {"smith", "Smith", true},
      {"smith", "Smithson", false},      {"smi*", "Smithson", true},
      {"dąb*", "DABROWSKI", true},       {"*", "anything", true},
      {"ólafs", "Olafsdottir", false},   {"иванов", "Иванов", true},
      {"smith", "Smíth", true},          {"smíth", "SMITH", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextPattern(c.typed).Matches(c.text), c.matches) << c.typed << " / " << c.text;
  }
}

TEST(SearchPatternsTest, DatesAreReadForTheirValue) {
  struct Case {
    const char* typed;
    bool read;
    int year, month, day;
  };
  const Case cases[] = {
      {"1850", true, 1850, 0, 0},          {"mar 1850", true, 1850, 3, 0},
      {"12 MAR 1850", true, 1850, 3, 12},  {"ABT 12 March 1850", true, 1850, 3, 12},
      {"0 AUG 1987", true, 1987, 8, 0},    {"1850/51", true, 1850, 0, 0},
      {"BET 1850 AND 1860", true, 1850, 0, 0}, {"bef mar 1850", true, 1850, 3, 0},
      {"foo", false, 0, 0, 0},             {"MAR", false, 0, 0, 0},
      {"32 MAR 1850", false, 0, 0, 0},     {"12 1850", false, 0, 0, 0},
      {"1850s", false, 0, 0, 0},           {"MAR APR 1850", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<SearchDate> date = ReadSearchDate(c.typed);
    ASSERT_EQ(date.has_value(), c.read) << c.typed;
    if (!date) continue;
    EXPECT_EQ(date->year, c.year) << c.typed;
    EXPECT_EQ(date->month, c.month) << c.typed;
    EXPECT_EQ(date->day, c.day) << c.typed;
  }
}

TEST(SearchPatternsTest, ADateMatchesByValueAndARangeByAnyYearItCovers) {
  const DateValue day{1850, 0, 3, 12};
  const DateValue range{1850, 1860, 0, 0};
  const DateValue none{};
  struct Case {
    const char* typed;
    DateValue date;
    bool matches;
  };
  const Case cases[] = {
      {"1850", day, true},        {"MAR 1850", day, true},   {"12 MAR 1850", day, true},
      {"ABT 1850", day, true},    {"APR 1850", day, false},  {"13 MAR 1850", day, false},
      {"1851", day, false},       {"1855", range, true},     {"1860", range, true},
      {"1861", range, false},     {"MAR 1855", range, false}, {"1850", none, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateMatches(*ReadSearchDate(c.typed), c.date), c.matches) << c.typed;
  }
}

}  // namespace
}  // namespace kr
