#include "search/individual_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "search_test_support.h"

namespace kr {
namespace {

constexpr int kNormalFg = 7, kNormalBg = 1, kMessageFg = 14, kMessageBg = 4;

// RIN 1 John Smith M, born 12 JAN 1850 in Leeds; 2 Mary Smith F, born ABT 12 JAN 1850;
// 3 Ann Jones F, born 12 JAN 1850; 4 Peter Smith, deleted; 5 Pat Brown of sex "?";
// 6 Tom Smith M, buried 3 MAR 1901.
FamilyBuilder SmallFamily() {
  FamilyBuilder family;
  int32_t john = family.Person("John", "Smith", 'M', "12 JAN 1850");
  family.person(john).birth.places[0] = "Leeds";
  family.Person("Mary", "Smith", 'F', "ABT 12 JAN 1850");
  family.Person("Ann", "Jones", 'F', "12 JAN 1850");
  family.Person("Peter", "Smith", 'D');
  family.Person("Pat", "Brown", '?');
  int32_t tom = family.Person("Tom", "Smith", 'M');
  family.person(tom).burial.date = "3 MAR 1901";
  return family;
}

std::string Offer(int rin) { return "RIN = " + std::to_string(rin) + "  Is this the match? (Y/N)"; }
const std::string kContinue = "Continue with the search? (Y/N)";

class IndividualSearchTest : public test::ScriptedScreenTest {
 protected:
  void SetUp() override {
    ScriptedScreenTest::SetUp();
    ASSERT_TRUE(SmallFamily().Write(database_.path()));
    paf_database_ = OpenDatabase(database_.dos());
  }

  void Keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) presenter_.Key(code);
  }

  int32_t Search() {
    int32_t rin = 12345;
    SearchIndividual(paf_database_, rin, kNormalFg, kNormalBg, kMessageFg, kMessageBg, record_);
    EXPECT_TRUE(ScriptUsedUp());
    return rin;
  }

  // The offers of matches, in the order they were made.
  std::vector<std::string> Offers() const {
    std::vector<std::string> offers;
    for (const test::KeyMoment& moment : presenter_.moments()) {
      if (moment.message_row.starts_with("RIN =") &&
          (offers.empty() || offers.back() != moment.message_row)) {
        offers.push_back(moment.message_row);
      }
    }
    return offers;
  }

  test::TempDirectory database_;
  PafDatabase paf_database_;
  IndividualRecord record_;
};

TEST_F(IndividualSearchTest, TheFormOpensWithItsHintsAndTheCursorOnTheSurname) {
  Keys({kKeyF2, 'y'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(ScreenLines()[24], "F1 - Search   F2 - Quit");
  EXPECT_EQ(CellAt(25, 1).bg, kMessageBg);
  EXPECT_EQ(CellAt(25, 12).bg, kNormalBg);
  const test::KeyMoment& first = presenter_.moments().front();
  EXPECT_EQ(first.cursor_row, 3);
  EXPECT_EQ(first.cursor_column, 10);
}

TEST_F(IndividualSearchTest, ASurnameInLowerCaseOffersEverySmithInRinOrderDeletedIncluded) {
  presenter_.Type("smith");
  Keys({kKeyF1, 'n', 'y', 'N', 'Y', 'n', 'y', 'y'});
  EXPECT_EQ(Search(), 6);
  EXPECT_EQ(Offers(), (std::vector<std::string>{Offer(1), Offer(2), Offer(4), Offer(6)}));
  EXPECT_EQ(record_.Given1, FindName(paf_database_, "TOM"));
  // The accepted individual is shown in the form, the question in the message colours.
  EXPECT_EQ(ScreenLines()[2].substr(0, 14), "Surname: Smith");
  EXPECT_EQ(CellAt(3, 10).bg, kNormalBg);
  EXPECT_EQ(CellAt(23, 1).fg, kMessageFg);
  EXPECT_EQ(CellAt(23, 1).bg, kMessageBg);
}

TEST_F(IndividualSearchTest, SexMatchesItsCapitalAndTheFormShowsTheCriteriaAfterTheLastMatch) {
  Keys({kKeyTab, kKeyTab, 'm', kKeyF1, 'n', 'y', 'x', 'n', 'x', 'y', kKeyEnter, kKeyF2, 'y'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(Offers(), (std::vector<std::string>{Offer(1), Offer(6)}));
  const auto& moments = presenter_.moments();
  EXPECT_EQ(moments[10].message_row, "No more matches.  Hit <Enter>");
  // The form shows what was asked for, not the man refused last, and the user is back in the
  // field F1 was pressed in.
  EXPECT_EQ(ScreenLines()[2], "Surname:                   Given1:                   Sex: m");
  EXPECT_EQ(ScreenLines()[24], "F1 - Search   F2 - Quit");
  EXPECT_EQ(moments[11].message_row, "");
  EXPECT_EQ(moments[11].cursor_column, 59);
}

// Anything but M, F or nothing is said, and the user stays in the field.
TEST_F(IndividualSearchTest, ASexOtherThanMOrFIsSaidAndKeepsTheUserInTheField) {
  Keys({kKeyTab, kKeyTab, 'X', kKeyEnter, 'x', kKeyDelete, '?', kKeyF1, 'x', kKeyDelete, 'f',
        kKeyF1, 'y'});
  EXPECT_EQ(Search(), 2);
  const auto& moments = presenter_.moments();
  const std::string said = "The sex is M, F or left blank.  Hit <Enter>";
  EXPECT_EQ(moments[4].message_row, said);
  EXPECT_EQ(moments[8].message_row, said) << "a question mark too";
  EXPECT_EQ(moments[5].message_row, "");
  EXPECT_EQ(moments[5].cursor_column, 59);
  EXPECT_EQ(Offers(), std::vector<std::string>{Offer(2)});
}

TEST_F(IndividualSearchTest, ADateMatchesExactlyAndNotTheSameDayAbout) {
  Keys({kKeyDown, kKeyDown});
  presenter_.Type("12 jan 1850");
  Keys({kKeyF1, 'n', 'y', 'y'});
  EXPECT_EQ(Search(), 3);
  EXPECT_EQ(Offers(), (std::vector<std::string>{Offer(1), Offer(3)}));
}

TEST_F(IndividualSearchTest, EachDateComesFromItsOwnField) {
  Keys({kKeyUp, kKeyUp, kKeyUp});  // Burial Place3, Burial Place1, Burial date
  presenter_.Type("3 mar 1901");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 6);
  EXPECT_EQ(Offers(), std::vector<std::string>{Offer(6)});
}

TEST_F(IndividualSearchTest, APlaceIsMatchedByItsName) {
  Keys({kKeyDown, kKeyDown, kKeyDown});  // Birth Place1
  presenter_.Type("LEEDS");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 1);
}

TEST_F(IndividualSearchTest, ANameNotInTheDatabaseKeepsTheUserInTheFieldAndDropsF1) {
  presenter_.Type("Smyth");
  Keys({kKeyF1, kKeyEnter, 25});  // the message's key, then Ctrl-Y
  presenter_.Type("smith");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 1);
  const auto& moments = presenter_.moments();
  ASSERT_GE(moments.size(), 8u);
  EXPECT_EQ(moments[6].message_row, "Name not found in NAME2.DAT.  Hit <Enter>");
  EXPECT_EQ(moments[7].message_row, "");
  EXPECT_EQ(moments[7].cursor_row, 3);
  EXPECT_EQ(moments[7].cursor_column, 10);
}

TEST_F(IndividualSearchTest, TheNameNotFoundMessageTakesExactlyOneKeyAndIsBlankedAfterIt) {
  presenter_.Type("Smyth");
  Keys({kKeyEnter, 'x'});
  // 'x' answers the message; the field then waits for a key that the script does not hold.
  EXPECT_THROW(Search(), ScriptExhausted);
  const auto& moments = presenter_.moments();
  ASSERT_EQ(moments.size(), 7u);
  EXPECT_EQ(moments[6].message_row, "Name not found in NAME2.DAT.  Hit <Enter>");
  EXPECT_EQ(moments[6].cursor_row, 23);
  EXPECT_EQ(ScreenLines()[22], "");
}

// A text ending in "*" takes every name that begins with the text before it, letter case aside.
TEST_F(IndividualSearchTest, AStarTakesEveryNameBeginningWithTheText) {
  presenter_.Type("\tp*");
  Keys({kKeyF1, 'n', 'y', 'y'});
  EXPECT_EQ(Search(), 5);
  EXPECT_EQ(Offers(), (std::vector<std::string>{Offer(4), Offer(5)}));
}

// The walk's names around a missing one are shown below the message, and go with it.
TEST_F(IndividualSearchTest, ANameNotFoundShowsTheNearestNames) {
  for (const char* typed : {"Smyth", "smz*"}) {
    SCOPED_TRACE(typed);
    test::ScriptedScreenTest::SetUp();
    presenter_.Type(typed);
    Keys({kKeyEnter});
    EXPECT_THROW(Search(), ScriptExhausted);  // at the message's wait
    EXPECT_EQ(ScreenLines()[22], "Name not found in NAME2.DAT.  Hit <Enter>");
    EXPECT_EQ(ScreenLines()[23].rfind("Nearest names:", 0), 0u) << ScreenLines()[23];
    EXPECT_NE(ScreenLines()[23].find("  Smith"), std::string::npos) << ScreenLines()[23];
    Keys({'x'});
    EXPECT_THROW(Search(), ScriptExhausted);
  }
}

// Only the names used in that field are offered: John is a given name, not a surname.
TEST_F(IndividualSearchTest, TheNearestNamesAreThoseOfTheField) {
  presenter_.Type("Jhon");
  Keys({kKeyEnter});
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(ScreenLines()[23], "Nearest names:  Brown  Jones  Smith");
  test::ScriptedScreenTest::SetUp();
  presenter_.Type("\tJhon");
  Keys({kKeyEnter});
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(ScreenLines()[23].rfind("Nearest names:  John", 0), 0u) << ScreenLines()[23];
}

// A date the form cannot read is said when the field is left, and the user stays in it.
TEST_F(IndividualSearchTest, ADateTextThatDoesNotEncodeKeepsTheUserInTheField) {
  for (const char* typed : {"foo", "aug 1987"}) {
    SCOPED_TRACE(typed);
    test::ScriptedScreenTest::SetUp();
    Keys({kKeyDown, kKeyDown});
    presenter_.Type(typed);
    Keys({kKeyF1, 'x', 25});  // the message's key, then Ctrl-Y
    presenter_.Type("12 jan 1850");
    Keys({kKeyF1, 'y'});
    EXPECT_EQ(Search(), 1);
    const auto& moments = presenter_.moments();
    const auto said = std::find_if(moments.begin(), moments.end(), [](const test::KeyMoment& m) {
      return m.message_row.rfind("Dates are typed as", 0) == 0;
    });
    ASSERT_NE(said, moments.end());
    EXPECT_EQ(said->message_row, "Dates are typed as 12 JAN 1850, ABT 1850 or 1850.  Hit <Enter>");
    EXPECT_EQ((said + 1)->message_row, "");
    EXPECT_EQ((said + 1)->cursor_row, 6);  // back in the birth date
  }
}

TEST_F(IndividualSearchTest, QuitAnsweredNoKeepsTextsAndTheCriteriaAlreadyTaken) {
  // Mary was typed but never looked up: the search still offers every Smith.
  presenter_.Type("smith\tMary");
  Keys({kKeyF2, 'x', 'n', kKeyF1, 'y'});
  EXPECT_EQ(Search(), 1);
  EXPECT_EQ(Offers().front(), Offer(1));
  const auto& moments = presenter_.moments();
  EXPECT_EQ(moments[11].message_row, "Are you sure? (Y/N)");
  EXPECT_EQ(moments[12].message_row, "Are you sure? (Y/N)");
  EXPECT_EQ(moments[13].message_row, "");
  EXPECT_EQ(moments[13].cursor_column, 10);
}

TEST_F(IndividualSearchTest, TheFormKeepsTheTextsAfterQuitAnsweredNo) {
  presenter_.Type("smith\tMary");
  Keys({kKeyF2, 'n'});
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(ScreenLines()[2], "Surname: smith             Given1: Mary              Sex:");
}

TEST_F(IndividualSearchTest, GivingUpEndsWithMinusOne) {
  Keys({kKeyF2, 'Y'});
  EXPECT_EQ(Search(), -1);
  Keys({kKeyF1, 'n', 'N'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(Offers(), std::vector<std::string>{Offer(1)});
}

// The search is refined where it was started: the texts stay, the cursor in the field F1 was
// pressed in.
TEST_F(IndividualSearchTest, NoMatchIsSaidAndTheFormComesBackToBeRefined) {
  presenter_.Type("smith\tann");
  Keys({kKeyF1, kKeyEnter, 25});  // the message's key, then Ctrl-Y
  presenter_.Type("tom");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 6);
  const auto& moments = presenter_.moments();
  ASSERT_GE(moments.size(), 12u);
  EXPECT_EQ(moments[10].message_row, "No match found.  Hit <Enter>");
  EXPECT_EQ(moments[11].message_row, "");
  EXPECT_EQ(moments[11].cursor_row, 3);
  EXPECT_EQ(moments[11].cursor_column, 36);
  EXPECT_EQ(Offers(), std::vector<std::string>{Offer(6)});
}

TEST_F(IndividualSearchTest, AnEmptyDatabaseFindsNoMatchAtOnce) {
  test::TempDirectory empty;
  ASSERT_TRUE(FamilyBuilder().Write(empty.path()));
  PafDatabase empty_database = OpenDatabase(empty.dos());
  Keys({kKeyF1, kKeyEnter, kKeyF2, 'y'});
  int32_t rin = 7;
  SearchIndividual(empty_database, rin, kNormalFg, kNormalBg, kMessageFg, kMessageBg, record_);
  EXPECT_EQ(rin, -1);
  EXPECT_EQ(presenter_.moments()[1].message_row, "No match found.  Hit <Enter>");
}

// The search reads the database as it is when the search starts, not as the shell opened it.
TEST_F(IndividualSearchTest, APersonAddedAfterTheDatabaseWasOpenedIsFound) {
  FamilyBuilder family = SmallFamily();
  family.Person("Zoe", "Late", 'F');
  ASSERT_TRUE(family.Write(database_.path()));
  presenter_.Type("late");
  Keys({kKeyF1, 'y'});
  EXPECT_EQ(Search(), 7);
}

TEST_F(IndividualSearchTest, ATruncatedFileIsScannedOnlyAsFarAsItGoes) {
  // The header still counts six individuals; RINs 1 to 3 are left whole, RIN 4 in part.
  std::filesystem::resize_file(database_.path() + "/INDIV2.DAT", 4 * kIndividualRecordSize + 50);
  Keys({kKeyF1, 'n', 'y', 'n', 'y', 'n', 'y', kKeyEnter, kKeyF2, 'y'});
  EXPECT_EQ(Search(), -1);
  EXPECT_EQ(Offers(), (std::vector<std::string>{Offer(1), Offer(2), Offer(3)}));
}

}  // namespace
}  // namespace kr
