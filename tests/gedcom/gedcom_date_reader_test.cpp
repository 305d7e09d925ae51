#include "gedcom/gedcom_date_reader.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

struct DateCase {
  std::string value;
  std::string text;  // empty: dropped
  // No value when nothing was lost, which includes a blank date.
  std::optional<ImportLoss> loss;
};

void Check(const DateCase& c) {
  const MappedDate date = MapGedcomDate(c.value);
  EXPECT_EQ(date.text, c.text) << c.value;
  EXPECT_EQ(date.loss, c.loss) << c.value;
  if (date.loss) {
    EXPECT_FALSE(date.why.empty()) << c.value;
  }
}

TEST(GedcomDatesTest, EachFormOfDateBecomesTheTextOfItsField) {
  using L = ImportLoss;
  const DateCase cases[] = {
      {"12 JAN 1850", "12 JAN 1850", std::nullopt},
      {"jan 1850", "JAN 1850", std::nullopt},
      {"1850", "1850", std::nullopt},
      {"ABT 3 MAR 1901", "ABT 3 MAR 1901", std::nullopt},
      {"BEF 1850", "BEF 1850", std::nullopt},
      {"AFT DEC 1850", "AFT DEC 1850", std::nullopt},
      {"EST 1850", "ABT 1850", L::DateApproximated},
      {"CAL 4 JUL 1776", "ABT 4 JUL 1776", L::DateApproximated},
      {"1 MAR 1750/51", "1 MAR 1750", L::DualYear},
      {"BET 12 JAN 1850 AND 1860", "AFT 1850", L::DateRange},
      {"FROM 1850 TO 3 MAR 1860", "AFT 1850", L::DateRange},
      {"FROM MAY 1850", "AFT 1850", L::DateRange},
      {"TO 3 MAR 1860", "BEF 1860", L::DateRange},
      {"@#DJULIAN@ 5 JAN 1700", "5 JAN 1700", L::JulianDate},
      {"JULIAN 5 JAN 1700", "5 JAN 1700", L::JulianDate},
      {"@#DGREGORIAN@ 5 JAN 1700", "5 JAN 1700", std::nullopt},
      {"INT 1850 (about the time of the flood)", "1850", L::DatePhrase},
      {"@#DHEBREW@ 1 TSH 5600", "", L::DateDropped},
      {"@#DFRENCH R@ 1 VEND 12", "", L::DateDropped},
      {"FRENCH_R 1 VEND 12", "", L::DateDropped},
      {"1 TSH 5600", "", L::DateDropped},
      {"(sometime in spring)", "", L::DateDropped},
      {"12 JAN", "", L::DateDropped},
      {"ABT", "", L::DateDropped},
      {"44 B.C.", "", L::DateDropped},
      {"44 BCE", "", L::DateDropped},
      {"5000", "", L::DateDropped},
      {"0", "", L::DateDropped},
      {"12 JAN 1850 B.C.", "", L::DateDropped},
      {"@#DHEBREW@ 1 TSH 3600", "", L::DateDropped},
      {"Tuesday", "", L::DateDropped},
      {"32 JAN 1850", "1850", L::DateYearKept},
      {"BET 1850", "AFT 1850", L::DateYearKept},
      {"WINTER 1850", "1850", L::DateYearKept},
      {"ABT Michaelmas 1850", "ABT 1850", L::DateYearKept},
      {"(born in the spring of 1850)", "1850", L::DateYearKept},
      {"(aged 12)", "", L::DateDropped},
      {"  ", "", std::nullopt},
  };
  for (const DateCase& c : cases) Check(c);
}

// Dates as people write them out in letters and registers, read as the date they name.
TEST(GedcomDatesTest, DatesWrittenInWordsAreReadAsTheDatesTheyName) {
  using L = ImportLoss;
  const DateCase cases[] = {
      {"Tuesday, 9th November 1841", "9 NOV 1841", L::DateInWords},
      {"9 November 1841", "9 NOV 1841", L::DateInWords},
      {"November 9, 1841", "9 NOV 1841", L::DateInWords},
      {"Nov. 9th, 1841", "9 NOV 1841", L::DateInWords},
      {"the 1st of Sept. 1850", "1 SEP 1850", L::DateInWords},
      {"Sat 22nd Mar 1902", "22 MAR 1902", L::DateInWords},
      {"Wed. 3rd Jun 1903", "3 JUN 1903", L::DateInWords},
      {"December 1799", "DEC 1799", L::DateInWords},
      {"about March 1850", "ABT MAR 1850", L::DateInWords},
      {"circa 1850", "ABT 1850", L::DateInWords},
      {"c. 1850", "ABT 1850", L::DateInWords},
      {"before 2 May 1850", "BEF 2 MAY 1850", L::DateInWords},
      {"EST 9th November 1841", "ABT 9 NOV 1841", L::DateInWords},
      {"1 March 1750/51", "1 MAR 1750", L::DateInWords},
      {"32nd November 1841", "1841", L::DateYearKept},
      {"9th Novembre 1841", "1841", L::DateYearKept},
      {"Tuesday 9th November", "", L::DateDropped},
  };
  for (const DateCase& c : cases) Check(c);
  // What else was not held exactly is listed with the reading.
  EXPECT_EQ(MapGedcomDate("1 March 1750/51").why,
            "read as 1 MAR 1750; a dual year stored as its first year");
  EXPECT_EQ(DateFromEnglishWords("9 NOV 1841"), std::nullopt);
  EXPECT_EQ(DateFromEnglishWords("(born in 1850)"), std::nullopt);
}

}  // namespace
}  // namespace kr
