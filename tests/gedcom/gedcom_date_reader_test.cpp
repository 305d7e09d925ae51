/*
 * Runs GEDCOM date values through MapGedcomDate and compares the text it would store, the kind of
 * loss and the presence of a reason. Each row of the table stands alone, as the function takes a
 * value and returns its result without shared state.
 */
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

TEST(GedcomDatesTest, EachFormOfDateBecomesTheTextOfItsField) {
  using L = ImportLoss;
  // A range keeps one bound, by year alone: BET 12 JAN 1850 AND 1860 becomes AFT 1850, and a lone
  // TO becomes BEF. A date that cannot be read in full is dropped rather than trimmed, so WINTER
  // 1850 does not become 1850. The year 5000 is more than the field's 12 bits can hold.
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
      {"32 JAN 1850", "", L::DateDropped},
      {"BET 1850", "", L::DateDropped},
      {"WINTER 1850", "", L::DateDropped},
      {"  ", "", std::nullopt},
  };
  for (const DateCase& c : cases) {
    const MappedDate date = MapGedcomDate(c.value);
    EXPECT_EQ(date.text, c.text) << c.value;
    EXPECT_EQ(date.loss, c.loss) << c.value;
    // A reason is required just where there is a loss, since the user is told of it.
    if (date.loss) {
      EXPECT_FALSE(date.why.empty()) << c.value;
    }
  }
}

}  // namespace
}  // namespace kr
