#include <gtest/gtest.h>

#include "gedcom/cp437_text.h"
#include "gedcom/personal_name.h"
#include "gedcom/place_parts.h"
#include "platform/cp437.h"

namespace kr {
namespace {

// The surname is what stands between the slashes, inner blanks included, and a missing closing
// slash lets it run to the end. Without slashes every word is a given name.
TEST(TextPartsTest, NamesSplitIntoGivenNamesSurnameAndSuffix) {
  struct Case {
    std::string value, given, surname, suffix;
  };
  const Case cases[] = {
      {"John Henry /Smith/ Jr.", "John,Henry", "Smith", "Jr."},
      {"  John   /Smith/", "John", "Smith", ""},
      {"/Smith/", "", "Smith", ""},
      {"John Henry", "John,Henry", "", ""},
      {"John /Smith", "John", "Smith", ""},
      {"John /van der Berg/ III", "John", "van der Berg", "III"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const NameParts parts = SplitGedcomName(c.value);
    std::string given;
    // The words are joined with commas so that one string shows where they were split: John and
    // Henry give "John,Henry", while an unsplit name would keep its blank.
    for (const std::string& word : parts.given) given += (given.empty() ? "" : ",") + word;
    EXPECT_EQ(given, c.given) << c.value;
    EXPECT_EQ(parts.surname, c.surname) << c.value;
    EXPECT_EQ(parts.suffix, c.suffix) << c.value;
  }
}

// Empty parts keep their position, so ", , Iowa, USA" fills the third and fourth. Anything beyond
// four is gathered in the last part with ", " between, as in "D, E, F", and only then is joined
// set.
TEST(TextPartsTest, PlacesSplitAtCommasIntoFourParts) {
  struct Case {
    std::string value;
    std::array<std::string, 4> parts;
    bool joined;
  };
  const Case cases[] = {
      {"Leeds, Yorkshire, England", {"Leeds", "Yorkshire", "England", ""}, false},
      {"Leeds", {"Leeds", "", "", ""}, false},
      {", , Iowa, USA", {"", "", "Iowa", "USA"}, false},
      {"A,B,C,D,E, F", {"A", "B", "C", "D, E, F"}, true},
      {"   ", {"", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    const PlaceParts place = SplitPlace(c.value);
    EXPECT_EQ(place.parts, c.parts) << c.value;
    EXPECT_EQ(place.joined, c.joined) << c.value;
  }
}

TEST(TextPartsTest, LettersTheCodePageLacksAreTransliteratedAndCounted) {
  struct Case {
    std::string utf8, stored;
    bool transliterated, replaced;
  };
  const Case cases[] = {
      {"Smith", "Smith", false, false},
      {"Müller Øre", "Müller Ore", true, false},  // ü is in the code page, Ø is not
      {"Łukasz Œuvre", "Lukasz OEuvre", true, false},
      {"Jose\xCC\x81", "José", false, false},  // e and a combining acute
      // A mark no precomposed letter holds: the letter stays, the mark goes.
      {"q\xCC\x81", "q", true, false},
      {"Ma\xCC\x88\xCC\x81rta", "Märta", true, false},
      {"Иван", "Ivan", true, false},
      {"a\tb\nc", "a b c", false, false},
      {"a\x7F" "b", "a b", false, false},  // DEL alone or beside other controls: a blank
      {"a\x7F\tb", "a  b", false, false},
      {"\xE2\x82\xAC", "?", false, true},       // the euro sign has no Latin letters
      {"bad \xFF byte", "bad ? byte", false, true},
  };
  for (const Case& c : cases) {
    const Cp437Text text = ToCp437Text(c.utf8);
    EXPECT_EQ(Cp437ToUtf8(text.text), c.stored) << c.utf8;
    EXPECT_EQ(text.transliterated, c.transliterated) << c.utf8;
    EXPECT_EQ(text.replaced, c.replaced) << c.utf8;
  }
}

}  // namespace
}  // namespace kr
