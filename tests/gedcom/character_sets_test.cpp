/*
 * Checks that GEDCOM bytes in several character sets end up as the same kind of record texts, with
 * the set and version recognised on the way. Fixture files, or UTF-16 bytes made here from the
 * UTF-8 fixture, go through the whole import; the names and places are then read back from the
 * records and the log is counted for letters that had to change. The ANSEL conversion is also
 * called by itself, where the order of marks and letters can be compared byte for byte.
 */
#include "gedcom/character_sets.h"

#include <gtest/gtest.h>

#include "gedcom_test_support.h"

namespace kr {
namespace {

// UTF-16 with its byte order mark, from UTF-8 text of the Basic Multilingual Plane.
std::string Utf16(const std::string& utf8, bool big_endian) {
  // The mark is written in the same byte order as the text after it, since it is what tells a
  // reader the order.
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Takes the length of the sequence from its first byte. A lead of 0xE0 or more counts as three
    // bytes, which holds as long as the text stays within the plane named above.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned cp = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    // Adds six bits from each following byte. For ë, bytes C3 AB, the lead gives 3 and the result
    // is 3 * 64 + 0x2B = 0xEB. The text must end on a whole character, because the following bytes
    // are read without a look at the length.
    for (size_t k = 1; k < length; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    i += length;
    const char high = static_cast<char>(cp >> 8), low = static_cast<char>(cp & 0xFF);
    // The braces build a string of exactly two characters, so the zero high byte of an ASCII
    // letter is kept.
    out += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// With bytes empty the fixture is read from its file; otherwise fixture is just the label shown
// when a check fails. The set, version and texts are what the import must report, and
// transliterated is a count of log entries.
struct SetCase {
  std::string fixture;
  std::string bytes;
  GedcomCharacterSet set;
  std::string version;
  std::string name;   // Given1|Given2|Given3|Surname|Title
  std::string place;  // Place1|Place2
  int transliterated;
};

TEST(CharacterSetsTest, EachSetAndVersionImportsIntoTheCodePage) {
  using S = GedcomCharacterSet;
  // Drops the three bytes of the UTF-8 mark. Left in, they would be converted as a character and
  // stand as a second mark behind the one Utf16 writes.
  const std::string utf8_text = test::Fixture("utf8_bom_5.5.1.ged").substr(3);
  const SetCase cases[] = {
      {"utf8_bom_5.5.1.ged", "", S::Utf8, "5.5.1", "Zoë|Lucja||Orsted|", "Kraków|Malopolska", 3},
      {"UTF-16 little-endian", Utf16(utf8_text, false), S::Utf16Le, "5.5.1",
       "Zoë|Lucja||Orsted|", "Kraków|Malopolska", 3},
      {"UTF-16 big-endian", Utf16(utf8_text, true), S::Utf16Be, "5.5.1", "Zoë|Lucja||Orsted|",
       "Kraków|Malopolska", 3},
      {"utf8_7.0.ged", "", S::Utf8, "7.0", "OEdipe|||Ferré|", "Nîmes|Gard", 1},
      {"ansi_5.5.1.ged", "", S::Ansi, "5.5.1", "François|||OEuvray|", "Sète|Hérault", 1},
      {"ansel_5.5.ged", "", S::Ansel, "5.5", "José|Lukasz||Ostermüller|", "Cesky Krumlov|Bohemia",
       3},
      {"ascii_5.5.1.ged", "", S::Ascii, "5.5.1", "John|||Smith|", "Leeds|Yorkshire", 0},
      {"no_char_ansi_5.5.ged", "", S::Ansi, "5.5", "José|||García|", "Málaga|", 0},
  };
  for (const SetCase& c : cases) {
    const GedcomImport import =
        ReadGedcomImport(c.bytes.empty() ? test::Fixture(c.fixture) : c.bytes);
    ASSERT_EQ(import.refusal, "") << c.fixture;
    EXPECT_EQ(import.source.set, c.set) << c.fixture;
    EXPECT_EQ(import.source.version, c.version) << c.fixture;
    // Record 1 is read below, so a wrong count has to end the test here. RINs start at 1 and index
    // the vector directly.
    ASSERT_EQ(import.individuals, 1) << c.fixture;
    EXPECT_EQ(test::FullName(import.records, 1), c.name) << c.fixture;
    const auto& place = import.records.individuals[1].BirthPlace;
    EXPECT_EQ(test::NameText(import.records, place[0]) + "|" +
                  test::NameText(import.records, place[1]),
              c.place)
        << c.fixture;
    EXPECT_EQ(test::CountOf(import, ImportLoss::Transliterated), c.transliterated) << c.fixture;
    EXPECT_EQ(test::CountOf(import, ImportLoss::ReplacedCharacter), 0) << c.fixture;
  }
}

TEST(CharacterSetsTest, AnselMarksComeAfterTheirLetterAndStayOnTheirLine) {
  // Two marks written before their letters come out behind them as combining characters. The
  // literals are split because e and c are hex digits and would lengthen the escape before them.
  EXPECT_EQ(AnselToUtf8("\xE2" "e\xF0" "c"), "e\xCC\x81" "c\xCC\xA7");
  // This mark has no letter after it on its line. It is written before the line end rather than
  // carried over to the next line.
  EXPECT_EQ(AnselToUtf8("a\xE8\n"), "a\xCC\x88\n");
  EXPECT_EQ(AnselToUtf8("\xA1\xB1\xA6\xD5"), "ŁłŒ\xEF\xBF\xBD");  // 0xD5 is no ANSEL character
}

TEST(CharacterSetsTest, AnUnknownCharacterSetIsReadByItsBytesAndSaidSo) {
  const GedcomImport import =
      ReadGedcomImport("0 HEAD\n1 CHAR KLINGON\n0 @I1@ INDI\n1 NAME Jos\xC3\xA9 //\n0 TRLR\n");
  // The bytes C3 A9 form a valid UTF-8 character, and that decides the set when the name in CHAR
  // is not known. The unknown name itself is what the one UnreadableCharacter entry below reports.
  EXPECT_EQ(import.source.set, GedcomCharacterSet::Utf8);
  EXPECT_EQ(test::FullName(import.records, 1), "José||||");
  EXPECT_EQ(test::CountOf(import, ImportLoss::UnreadableCharacter), 1);
}

}  // namespace
}  // namespace kr
