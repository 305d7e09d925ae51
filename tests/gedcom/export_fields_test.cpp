// The texts of the GEDCOM lines that carry a person's fields: dates, places, names and sex.
#include <gtest/gtest.h>

#include "gedcom/export_dates.h"
#include "gedcom/export_fields.h"
#include "paf/date_fields.h"

namespace kr {
namespace {

// A date field as the packed bytes lay it out: year (12 bits), month (5), day (5), qualifier (2).
DateField Packed(int year, int month, int day, int qualifier) {
  // The year's upper 8 bits fill the first byte and its lower 4 share the second with the month's
  // upper 4; the month's last bit, the day and the qualifier make the third. Packed(1850, 20, 0,
  // 2) has the year 0x73A and gives 73 AA 02 00. Nothing is masked, so a value must fit its width:
  // a year up to 4095, a month or day up to 31, a qualifier up to 3.
  return {static_cast<uint8_t>(year >> 4),
          static_cast<uint8_t>(((year & 0x0F) << 4) | (month >> 1)),
          static_cast<uint8_t>(((month & 1) << 7) | (day << 2) | qualifier), 0};
}

TEST(GedcomDateTest, WritesWhatTheFieldHolds) {
  struct Case {
    DateField field;
    const char* text;
    const char* left_out;
  };
  const Case cases[] = {
      {EncodeDate("12 JAN 1850"), "12 JAN 1850", ""},
      {EncodeDate("abt 3 mar 901"), "ABT 3 MAR 901", ""},
      {EncodeDate("BEF 0 1850"), "BEF 1850", ""},
      {EncodeDate("AFT 0 DEC 1999"), "AFT DEC 1999", ""},
      {EncodeDate("1850"), "1850", ""},
      {EncodeDate("1 MAR 750/51"), "1 MAR 750", ""},
      {EncodeDate("31 DEC 4095"), "31 DEC 4095", ""},
      // The standard's year has three digits at least.
      {EncodeDate("20"), "020", ""},
      {EncodeDate("ABT 3 MAR 7"), "ABT 3 MAR 007", ""},
      {DateField{}, "", ""},
      // A qualifier alone, with nothing to qualify, is no date.
      {Packed(0, 0, 0, 1), "", ""},
      {EncodeDate("5 SEE NOTE 1800"), "1800", "the month SEE NOTE; the day 5 without a month"},
      {EncodeDate("12 850"), "850", "the day 12 without a month"},
      {Packed(1850, 20, 0, 2), "1850", "the month code 20"},
      {EncodeDate("12 JAN"), "(12 JAN)", "no year, so written as a date phrase"},
      {Packed(0, 6, 0, 1), "(ABT JUN)", "no year, so written as a date phrase"},
      {Packed(0, 0, 7, 2), "", "the day 7 without a month; no year, so no date"},
  };
  for (const Case& c : cases) {
    const GedcomDate date = GedcomDateOf(c.field);
    EXPECT_EQ(date.text, c.text) << c.text;
    EXPECT_EQ(date.left_out, c.left_out) << c.text;
  }
}

TEST(GedcomFieldsTest, NameKeepsItsPartsInOrderAndMarksTheSurname) {
  struct Case {
    PafNameTexts parts;
    const char* text;
  };
  // Empty given names leave no double blank. The slashes are written even around an empty surname
  // once another part is there, so a title stays behind them and cannot be read as a given name.
  // With every part empty there is no text at all.
  const Case cases[] = {
      {{"John", "Henry", "James", "Smith", "Jr."}, "John Henry James /Smith/ Jr."},
      {{"John", "", "", "Smith", ""}, "John /Smith/"},
      {{"", "Mary", "", "Smith", ""}, "Mary /Smith/"},
      {{"John", "", "", "", ""}, "John //"},
      {{"", "", "", "Smith", ""}, "/Smith/"},
      {{"", "", "", "", "Sr."}, "// Sr."},
      {{"", "", "", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GedcomNameOf(c.parts), c.text) << c.text;
}

TEST(GedcomFieldsTest, SexIsMaleFemaleUnknownOrNone) {
  EXPECT_EQ(GedcomSexOf('M'), 'M');
  EXPECT_EQ(GedcomSexOf('F'), 'F');
  EXPECT_EQ(GedcomSexOf('?'), 'U');
  EXPECT_EQ(GedcomSexOf('m'), 'U');  // the report too takes only a capital M for a man
  // No value means that the record says nothing, which differs from U, a sex recorded as unknown.
  // A blank and a zero byte both count as nothing recorded.
  EXPECT_EQ(GedcomSexOf(' '), std::nullopt);
  EXPECT_EQ(GedcomSexOf('\0'), std::nullopt);
}

TEST(GedcomFieldsTest, PlaceDropsOnlyTrailingEmptyParts) {
  EXPECT_EQ(GedcomPlaceOf({"Leeds", "Yorkshire", "England", "UK"}), "Leeds, Yorkshire, England, UK");
  // The empty part between two filled ones keeps its comma, so England stays the third part when
  // the place is read again.
  EXPECT_EQ(GedcomPlaceOf({"Leeds", "", "England", ""}), "Leeds, , England");
  EXPECT_EQ(GedcomPlaceOf({"", "", "England", ""}), ", , England");
  EXPECT_EQ(GedcomPlaceOf({"Leeds", "", "", ""}), "Leeds");
  EXPECT_EQ(GedcomPlaceOf({"", "", "", ""}), "");
}

}  // namespace
}  // namespace kr
