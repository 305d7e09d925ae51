#include <gtest/gtest.h>

#include "common/plan_writer.h"
#include "common/temp_directory.h"
#include "family/paf_family.h"
#include "family/person_names.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

class NameLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearScreen();
  }

  int32_t Add(std::string given1, std::string surname) {
    return family_.Person(std::move(given1), std::move(surname), 'M');
  }
  void Write() { ASSERT_TRUE(family_.Write(dir_.path())); }
  PafDatabase Open() const { return OpenDatabase(dir_.dos()); }
  std::string Index(int32_t rin) {
    IndividualRecord record;
    ReadIndividual(Open(), rin, record);
    return IndexName(PafNames(Open(), record));
  }

  HeadlessPresenter presenter_;
  // Must stay declared after presenter_: members are built in order and destroyed in reverse, so
  // the scope ends while the presenter it refers to still exists.
  PresenterScope installed_{presenter_};
  test::TempDirectory dir_;
  FamilyBuilder family_;
};

TEST_F(NameLookupTest, FindsEveryNameOfALargeTreeInAnyLetterCase) {
  for (int i = 0; i < 600; ++i)
    Add("Given" + std::to_string(i), "SURNAME" + std::to_string(i % 97));
  Write();
  PafRecords records = family_.Records();
  // Element 0 of the names is unused. The tree holds 600 given names and 97 surnames, since i =
  // 100 gives SURNAME3 again.
  for (size_t n = 1; n < records.names.size(); ++n) {
    std::string lower = records.names[n].Text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(FindName(Open(), lower), static_cast<int32_t>(n)) << lower;
  }
  EXPECT_TRUE(presenter_.ScriptEmpty());
}

TEST_F(NameLookupTest, FindsStoredMixedCaseFromAnyCase) {
  int32_t rin = Add("McDonald", "vanDyke");
  Write();
  IndividualRecord record;
  ReadIndividual(Open(), rin, record);
  for (const char* text : {"mcdonald", "MCDONALD", "McDonald", "mCdOnAlD"}) {
    EXPECT_EQ(FindName(Open(), text), record.Given1) << text;
  }
  EXPECT_EQ(FindName(Open(), "VANDYKE"), record.Surname);
}

TEST_F(NameLookupTest, NotFoundIsZeroWithoutAWordOnScreenOrAKeyTaken) {
  Add("John", "Smith");
  Write();
  const std::vector<std::string> screen = ScreenLines();
  // The key is queued before the lookup, so getting the same 'x' back afterwards shows that the
  // lookup took none.
  presenter_.Key('x');
  EXPECT_EQ(FindName(Open(), "Smyth"), 0);
  EXPECT_EQ(ScreenLines(), screen);
  EXPECT_EQ(TakeKey(), 'x');
}

TEST_F(NameLookupTest, TextsThatTheTreeDoesNotHoldAreNotFound) {
  Add("Ann  ", "Lee");
  Add("Bartholomew-Maximilian", "Lee");
  Write();
  // "Ann" lacks the two blanks stored with the name, and "Le" and "Lees" show that a match must
  // cover the whole text. The 22-letter name is stored as its first 16 letters, and the search
  // text is not cut to fit.
  for (const char* text : {"Ann", "Le", "Lees", "Bartholomew-Maximilian", ""}) {
    EXPECT_EQ(FindName(Open(), text), 0) << text;
  }
  EXPECT_NE(FindName(Open(), "ann  "), 0) << "the same blanks find it";
  EXPECT_NE(FindName(Open(), "bartholomew-maxi"), 0) << "the stored name is cut";
  EXPECT_EQ(FindName(Open(), std::string(5000, 'Z')), 0);
}

TEST_F(NameLookupTest, IndexNameJoinsSurnameGivenNamesAndTitle) {
  struct Case {
    PersonPlan person;
    const char* index;
  };
  auto person = [](const char* surname, const char* g1, const char* g2, const char* g3,
                   const char* title) {
    PersonPlan p;
    p.surname = surname;
    p.given1 = g1;
    p.given2 = g2;
    p.given3 = g3;
    p.title = title;
    return p;
  };
  // The comma follows the surname even when that is empty, and empty parts add no blank. Only the
  // surname is put in capitals, and byte 0x81 stays as it is.
  const Case cases[] = {
      {person("Smith", "John", "", "", "Jr."), "SMITH, John Jr."},
      {person("Smith", "", "", "", ""), "SMITH,"},
      {person("", "John", "", "", ""), ", John"},
      {person("Smith", "", "Mary", "", ""), "SMITH, Mary"},
      {person("Smith", "John", "", "Lee", ""), "SMITH, John Lee"},
      {person("Smith", "John", "Paul", "Lee", "Sir"), "SMITH, John Paul Lee Sir"},
      {person("von der M\x81hle", "Ann", "", "", ""), "VON DER M\x81HLE, Ann"},  // CP437 u-umlaut
      {person("", "", "", "", ""), ","},
  };
  PafDatabasePlan plan;
  // The order of the plan gives the RINs, so case i is read back as person i + 1.
  for (const Case& c : cases) plan.individuals.push_back(c.person);
  ASSERT_TRUE(WritePafDatabase(dir_.path(), plan));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Index(static_cast<int32_t>(i + 1)), cases[i].index);
  }
}

TEST_F(NameLookupTest, ATitleWhoseTextIsEmptyLeavesNoTrailingBlank) {
  Add("John", "Smith");
  Add("Ann", "Smith");
  PafRecords records = family_.Records();
  // The new name is linked to no other, so only the Title number leads to it. A title with empty
  // text and a title number beyond the file must both give the plain name.
  records.names.push_back(NameRecord{0, "", 0});
  records.individuals[1].Title = static_cast<int32_t>(records.names.size() - 1);
  records.individuals[2].Title = 30000;  // past the end of NAME2.DAT
  ASSERT_TRUE(WritePafRecords(dir_.path(), records));
  EXPECT_EQ(Index(1), "SMITH, John");
  EXPECT_EQ(Index(2), "SMITH, Ann");
}

}  // namespace
}  // namespace kr
