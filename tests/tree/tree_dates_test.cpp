#include "tree/tree_dates.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

struct DateCase {
  const char* text;
  DateQualifier qualifier;
  DateCalendar calendar;
  int32_t year, end_year;
  int month, day;
};

TEST(TreeDatesTest, ReadsTheValueOfEveryFormOfDate) {
  using Q = DateQualifier;
  using C = DateCalendar;
  const DateCase cases[] = {
      {"12 MAR 1890", Q::None, C::Gregorian, 1890, 0, 3, 12},
      {"mar 1890", Q::None, C::Gregorian, 1890, 0, 3, 0},
      {"1890", Q::None, C::Gregorian, 1890, 0, 0, 0},
      {"ABT 1890", Q::About, C::Gregorian, 1890, 0, 0, 0},
      {"CAL 1890", Q::Calculated, C::Gregorian, 1890, 0, 0, 0},
      {"EST 1890", Q::Estimated, C::Gregorian, 1890, 0, 0, 0},
      {"BEF 2 JAN 1890", Q::Before, C::Gregorian, 1890, 0, 1, 2},
      {"AFT 1890", Q::After, C::Gregorian, 1890, 0, 0, 0},
      {"BET 1890 AND 1895", Q::Between, C::Gregorian, 1890, 1895, 0, 0},
      {"FROM JUN 1890 TO 1902", Q::FromTo, C::Gregorian, 1890, 1902, 6, 0},
      {"FROM 1890", Q::From, C::Gregorian, 1890, 0, 0, 0},
      {"TO 1890", Q::To, C::Gregorian, 1890, 0, 0, 0},
      {"INT 1890 (about the flood)", Q::Interpreted, C::Gregorian, 1890, 0, 0, 0},
      {"(the year of the flood)", Q::Phrase, C::Gregorian, 0, 0, 0, 0},
      {"11 FEB 1731/32", Q::None, C::Gregorian, 1731, 0, 2, 11},
      {"@#DJULIAN@ 5 OCT 1582", Q::None, C::Julian, 1582, 0, 10, 5},
      {"@#DHEBREW@ 1 TSH 5600", Q::None, C::Hebrew, 5600, 0, 1, 1},
      {"@#DFRENCH R@ 12 BRUM 8", Q::None, C::FrenchRepublican, 8, 0, 2, 12},
      {"JULIAN 44 BCE", Q::None, C::Julian, -44, 0, 0, 0},
      {"@#DROMAN@ 753", Q::None, C::Other, 753, 0, 0, 0},
      // What is no date keeps the year it names.
      {"BET 1890", Q::Unreadable, C::Gregorian, 1890, 0, 0, 0},
      {"BET 1890 AND soon", Q::Unreadable, C::Gregorian, 1890, 0, 0, 0},
      {"32 MAR 1890", Q::Unreadable, C::Gregorian, 1890, 0, 0, 0},
      {"Sommer 1890", Q::Unreadable, C::Gregorian, 1890, 0, 0, 0},
      {"(born in the spring of 1850)", Q::Phrase, C::Gregorian, 1850, 0, 0, 0},
      {"@#DHEBREW@ 1 XYZ 3000", Q::Unreadable, C::Gregorian, 0, 0, 0, 0},
      {"99999999999", Q::Unreadable, C::Gregorian, 0, 0, 0, 0},
      // Dates in English words are the dates they name.
      {"Tuesday, 9th November 1841", Q::None, C::Gregorian, 1841, 0, 11, 9},
      {"about March 1850", Q::About, C::Gregorian, 1850, 0, 3, 0},
  };
  for (const DateCase& c : cases) {
    const TreeDate date = ReadTreeDate(c.text);
    EXPECT_EQ(date.qualifier, c.qualifier) << c.text;
    EXPECT_EQ(date.calendar, c.calendar) << c.text;
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.end_year, c.end_year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
  EXPECT_EQ(ReadTreeDate(std::string(10000, '1') + " 1890").qualifier, Q::Unreadable);
}

}  // namespace
}  // namespace kr
