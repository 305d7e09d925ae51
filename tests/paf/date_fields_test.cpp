#include "paf/date_fields.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

// The qualifier fills the lowest two bits of the third byte, so these four values use up its
// range.
constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

// The packed field by the byte formulas, independent of the bit strings the encoder builds.
DateField Packed(int year, int month, int day, int qualifier) {
  // The year takes 12 bits, month and day 5 each, the qualifier 2. For 12 JAN 850: 850 / 16 = 53
  // (0x35); the remainder 2 times 16, plus 1 / 2 = 0, gives 0x20; 128 + 12 * 4 + 2 = 178 (0xB2).
  return DateField{static_cast<uint8_t>(year / 16),
                   static_cast<uint8_t>((year % 16) * 16 + month / 2),
                   static_cast<uint8_t>((month % 2) * 128 + day * 4 + qualifier), 0};
}

// The numbers are those expected in the field after encoding, where 0 stands for a part that is
// missing or out of range.
struct EncodeCase {
  const char* text;
  int year, month, day, qualifier;
};

class EncodeDateTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeDateTest, Encodes) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(EncodeDate(c.text), Packed(c.year, c.month, c.day, c.qualifier)) << c.text;
}

// A part that does not fit is stored as 0 and the rest is kept: day 32 or year 4096 does not spoil
// the month. A number followed by a blank is the day, so "12 850" is day 12 of year 850. SEE NOTE
// counts as month 13, with or without its blank, and the first qualifier wins over a later one.
INSTANTIATE_TEST_SUITE_P(
    Dates, EncodeDateTest,
    ::testing::Values(
        EncodeCase{"12 JAN 850", 850, 1, 12, kPlain},
        EncodeCase{"abt 3 mar 901", 901, 3, 3, kAbout},
        EncodeCase{"aft 1 Dec 1900", 1900, 12, 1, kAfter},
        EncodeCase{"BEF 0 850", 850, 0, 0, kBefore},
        EncodeCase{"BEF 12 JAN 1850 ABT", 1850, 1, 12, kBefore},
        EncodeCase{"5 SEE NOTE 1800", 1800, 13, 5, kPlain},
        EncodeCase{"5 SEENOTE 1800", 1800, 13, 5, kPlain},
        EncodeCase{"3 JUN-JAN 1800", 1800, 1, 3, kPlain},
        EncodeCase{"1 MAR 750/51", 750, 3, 1, kPlain},
        EncodeCase{"31 DEC 4095", 4095, 12, 31, kPlain},
        EncodeCase{"45 JAN 1850", 1850, 1, 0, kPlain},
        EncodeCase{"32 JAN 1850", 1850, 1, 0, kPlain},
        EncodeCase{"1 JAN 4096", 0, 1, 1, kPlain},
        EncodeCase{"12 850", 850, 0, 12, kPlain},
        EncodeCase{"12 JAN", 0, 1, 12, kPlain},
        EncodeCase{"12  JAN  1850", 1850, 1, 12, kPlain},
        EncodeCase{"99999999999999999999 JAN 1850", 1850, 1, 0, kPlain},
        EncodeCase{"1 JAN 99999999999999999999", 0, 1, 1, kPlain},
        // No blank after the first run of digits: that number is the year.
        EncodeCase{"1850", 1850, 0, 0, kPlain},
        EncodeCase{"ABT 1850", 1850, 0, 0, kAbout},
        EncodeCase{"MAR 1850", 1850, 3, 0, kPlain},
        EncodeCase{"JAN 1850/51", 1850, 1, 0, kPlain},
        EncodeCase{"bef 5000", 0, 0, 0, kBefore},
        // No digit at all: month and qualifier only.
        EncodeCase{"SEE NOTE", 0, 13, 0, kPlain},
        EncodeCase{"aft", 0, 0, 0, kAfter},
        EncodeCase{" ", 0, 0, 0, kPlain}));

TEST(DateFieldsTest, TwelveJanuary850HasTheDocumentedBytes) {
  // Literal bytes, so that a mistake shared by the encoder and Packed would still be noticed.
  EXPECT_EQ(EncodeDate("12 JAN 850"), (DateField{0x35, 0x20, 0xB2, 0x00}));
}

TEST(DateFieldsTest, DateYearTextReadsTheTopTwelveBits) {
  // The year is the first byte and the upper half of the second: 0x73 and 0xA0 give 0x73A, which
  // is 1850. Year 0 yields an empty text, not "0".
  const std::pair<DateField, const char*> cases[] = {
      {{0x35, 0x20, 0xB2, 0x00}, "850"},
      {{0x00, 0x00, 0x00, 0x00}, ""},
      {{0x00, 0x10, 0x00, 0x00}, "1"},
      {{0x00, 0x0F, 0xFF, 0xFF}, ""},  // month, day and qualifier alone give no year
      {{0xFF, 0xF0, 0x00, 0x00}, "4095"},
      {{0x73, 0xA0, 0x02, 0x7F}, "1850"},
  };
  for (const auto& [field, year] : cases) {
    EXPECT_EQ(DateYearText(field), year) << int(field[0]) << " " << int(field[1]);
  }
  EXPECT_EQ(DateYearText(EncodeDate("abt 3 mar 901")), "901");
}

TEST(DateFieldsTest, BitsToNumberWeighsFromTheLeftOfSixteen) {
  // A character other than 1 counts as a zero bit, so "1x1" is 5. Of the 17 characters in the last
  // case only the first 16 count; taking in the final 0 would give 0xFFFE.
  const std::pair<const char*, uint16_t> cases[] = {
      {"", 0},       {"1", 1},          {"0101", 5},
      {"10000000", 128},                {"11111111", 255},
      {"1000000000000000", 0x8000},     {"1111111111111111", 0xFFFF},
      {"1x1", 5},    {"11111111111111110", 0xFFFF},
  };
  for (const auto& [bits, value] : cases) EXPECT_EQ(BitsToNumber(bits), value) << bits;
}

// The search form refuses a text that would silently find nothing, and nothing it can read.
TEST(DateFieldsTest, SearchDateTextsAreTheEncodedFormsAndTheYearAlone) {
  const std::pair<const char*, bool> cases[] = {
      {"12 JAN 1850", true},  {"abt 3 mar 1901", true}, {"BEF 0 1850", true},
      {"12 850", true},       {"12 JAN", true},         {"1850", true},
      {"ABT 1850", true},     {"aft  1850", true},      {"1850/51", true},
      {"foo", false},         {"aug 1987", true},       {"JAN 1850/51", true},
      {"abt aug 1987", true}, {"AUGUST 1987", false},
      {"1850s", false},       {"ABOUT 1850", false},
      {"31 DEC 4095", true},  {"32 JAN 1850", false},   {"12 JAN 18500", false},
      {"4096", false},        {"ABT 0 99999", false},
  };
  for (const auto& [text, taken] : cases) EXPECT_EQ(IsSearchDateText(text), taken) << text;
  EXPECT_EQ(EncodeDate("aug 1987"), EncodeDate("0 AUG 1987"));
}

}  // namespace
}  // namespace kr
