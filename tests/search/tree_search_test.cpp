#include "search/tree_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_test_support.h"
#include "tree/tree_reader.h"

namespace kr {
namespace {

constexpr SearchColours kColours{7, 1, 14, 4};

// RIN 1 Jan Dąbrowski, born 12 MAR 1850 in Kraków, Małopolska; 2 Guðrún Ólafsdóttir, born
// ABT 1850; 3 Ηλίας Παπαδόπουλος, born BET 1845 AND 1855; 4 山田 太郎; 5 John Warner, buried
// in Leeds, Yorkshire, England.
GedcomTree SmallTree() {
  const std::string file =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Jan /Dąbrowski/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n"
      "2 PLAC Kraków, Małopolska\n"
      "0 @I2@ INDI\n1 NAME Guðrún /Ólafsdóttir/\n1 SEX F\n1 BIRT\n2 DATE ABT 1850\n"
      "0 @I3@ INDI\n1 NAME Ηλίας /Παπαδόπουλος/\n1 SEX M\n1 BIRT\n2 DATE BET 1845 AND 1855\n"
      "0 @I4@ INDI\n1 NAME 太郎 /山田/\n1 SEX M\n"
      "0 @I5@ INDI\n1 NAME John /Warner/\n1 SEX M\n1 BURI\n2 PLAC Leeds, Yorkshire, England\n"
      "0 TRLR\n";
  TreeReading reading = ReadGedcomTree(file);
  EXPECT_EQ(reading.problem, "");
  return reading.tree;
}

class TreeSearchTest : public test::ScriptedScreenTest {
 protected:
  void Keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) presenter_.Key(code);
  }
  int32_t Search() {
    const int32_t rin = SearchTree(tree_, kColours);
    EXPECT_TRUE(ScriptUsedUp());
    return rin;
  }
  std::vector<std::string> Offers() const {
    std::vector<std::string> offers;
    for (const test::KeyMoment& moment : presenter_.moments()) {
      if (moment.message_row.starts_with("RIN =") &&
          (offers.empty() || offers.back() != moment.message_row)) {
        offers.push_back(moment.message_row.substr(0, moment.message_row.find("  Is")));
      }
    }
    return offers;
  }
  GedcomTree tree_ = SmallTree();
};

TEST_F(TreeSearchTest, ANameSpeltWithoutAccentsOrInCapitalsIsFound) {
  struct Case {
    const char* typed;
    int32_t rin;
  };
  for (const Case c : {Case{"dabrowski", 1}, Case{"OLAFSDOTTIR", 2}, Case{"παπαδόπουλος", 3},
                       Case{"山田", 4}, Case{"dąb*", 1}}) {
    SCOPED_TRACE(c.typed);
    test::ScriptedScreenTest::SetUp();
    presenter_.TypeUtf8(c.typed);
    Keys({kKeyF1, 'y'});
    EXPECT_EQ(Search(), c.rin);
  }
  // The person offered is shown as written.
  EXPECT_EQ(ScreenLines()[2].rfind("Surname: Dąbrowski         Given1: Jan", 0), 0u);
}

TEST_F(TreeSearchTest, AYearFindsEveryDateInItAndARangeThatCoversIt) {
  Keys({kKeyDown, kKeyDown});
  presenter_.Type("1850");
  Keys({kKeyF1, 'n', 'y', 'n', 'y', 'n', 'y', kKeyEnter, kKeyF2, 'y'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(Offers(), (std::vector<std::string>{"RIN = 1", "RIN = 2", "RIN = 3"}));

  test::ScriptedScreenTest::SetUp();
  Keys({kKeyDown, kKeyDown});
  presenter_.Type("mar 1850");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 1);
  EXPECT_EQ(ScreenLines()[5], "Birth date: 12 MAR 1850");
  EXPECT_EQ(ScreenLines()[6], "Place1: Kraków                     Place2: Małopolska");
}

TEST_F(TreeSearchTest, APlacePartAndTheSexNarrowTheSearch) {
  // Burial Place3, one up from the surname, is the third part of the burial place.
  Keys({kKeyUp});
  presenter_.Type("england");
  Keys({kKeyTab});
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 5);
}

TEST_F(TreeSearchTest, ANameNobodyHasOffersTheNearestOfTheField) {
  presenter_.Type("Warnre");
  Keys({kKeyEnter});
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(ScreenLines()[22], "Name not found in the tree.  Hit <Enter>");
  EXPECT_EQ(ScreenLines()[23].rfind("Nearest names:  Warner", 0), 0u) << ScreenLines()[23];
  EXPECT_EQ(ScreenLines()[23].find("John"), std::string::npos) << "a given name";
}

// An exported file keeps its RINs: the places between them hold nobody, and are never offered.
TEST_F(TreeSearchTest, AFreePlaceBetweenRinsIsNeverOffered) {
  tree_ = ReadGedcomTree("0 HEAD\n1 SOUR KINDREX\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Ann /Ross/\n"
                         "0 @I3@ INDI\n1 NAME Tom /Ross/\n0 TRLR\n")
              .tree;
  ASSERT_EQ(tree_.PersonCount(), 3);
  Keys({kKeyF1, 'n', 'y', 'n', 'y', kKeyEnter, kKeyF2, 'y'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(Offers(), (std::vector<std::string>{"RIN = 1", "RIN = 3"}));
}

TEST_F(TreeSearchTest, ADateTheFormCannotReadIsSaid) {
  Keys({kKeyDown, kKeyDown});
  presenter_.Type("soon");
  Keys({kKeyEnter});
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(ScreenLines()[22], "Dates are typed as 12 MAR 1850, MAR 1850 or 1850.  Hit <Enter>");
}

}  // namespace
}  // namespace kr
