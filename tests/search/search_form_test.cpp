#include "search/search_form.h"

#include <gtest/gtest.h>

#include <string>

#include "common/plan_writer.h"
#include "common/golden_file.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "paf/paf_writer.h"
#include "search_test_support.h"

namespace kr {
namespace {

// Every field filled except the christening date, whose places are still there.
PafDatabasePlan OneFullPerson() {
  PersonPlan person;
  person.surname = "Whitfield";
  person.given1 = "Eleanor";
  person.given2 = "Margaret";
  person.given3 = "Rose";
  person.title = "Lady";
  person.sex = 'F';
  person.birth = {"12 JAN 1850", {"St Mary", "Lambeth", "Surrey", "England"}};
  person.christening = {"", {"Holy Trinity", "Clapham", "Surrey", "England"}};
  person.death = {"3 MAR 1921", {"The Grange", "Dorking", "Surrey", "England"}};
  person.burial = {"ABT 9 MAR 1921", {"St Martin", "Dorking", "Surrey", "England"}};
  return {{person}, {}};
}

class SearchFormTest : public test::ScriptedScreenTest {};

TEST_F(SearchFormTest, AnIndividualShownInTheFormMatchesTheGoldenScreen) {
  test::TempDirectory database;
  // An ASSERT, since opening and reading below mean nothing without the files.
  ASSERT_TRUE(WritePafDatabase(database.path(), OneFullPerson()));
  const PafDatabase paf_database = OpenDatabase(database.dos());
  IndividualRecord record;
  ReadIndividual(paf_database, 1, record);

  DrawSearchForm();
  // Foreground 15 differs from the 7 that SetUp sets, so the cell checks below can tell a value
  // from a label.
  ShowIndividual(paf_database, 15, 1, record);

  test::ExpectGoldenFile("search/golden/form_with_individual.txt", ScreenText());
  EXPECT_EQ(CellAt(3, 10).fg, 15);  // the values in the colours given
  EXPECT_EQ(CellAt(3, 1).fg, 7);    // the labels as drawn
}

}  // namespace
}  // namespace kr
