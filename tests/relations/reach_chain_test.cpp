// How the report's walk reached each relative, and the words that tell it.
#include "relations/reach_chain.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "common/headless_presenter.h"
#include "relations/report_driver.h"
#include "report/reached_from.h"

namespace kr {
namespace {

// The steps as one line: "Thomas -> his father William ASHWORTH -> ...", arrow between them.
std::string ReachText(const std::vector<ReachStep>& steps, const std::string& arrow) {
  std::string text;
  for (size_t i = 0; i < steps.size(); ++i) {
    text += i == 0 ? steps[i].words : arrow + steps[i].words + " " + steps[i].name;
  }
  return text;
}

class ReachChainTest : public ::testing::Test {
 protected:
  void Open(const std::string& dos_directory) {
    settings_.DatabaseDirectory = dos_directory;
    database_ = OpenDatabase(dos_directory);
    TakeRecordCounts(database_, settings_);
  }
  PafFamily Tree() const { return PafTreeOf(database_, settings_); }
  void Write(const FamilyBuilder& family) {
    ASSERT_TRUE(family.Write(dir_.path()));
    Open(dir_.dos());
  }
  void Walk(int32_t rin) {
    ASSERT_TRUE(Ran(WalkRelatives(
        rin, database_, settings_,
        [](const SectionWords&, const std::vector<int32_t>&, const std::vector<Pedigree>&) {
          return true;
        })));
  }

  test::TempDirectory dir_;
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  PafDatabase database_;
  RunSettings settings_;
};

TEST_F(ReachChainTest, TheDemoTellsTheWayToAGreatNieceWithTheLinkWordsOfItsFamilies) {
  Open(std::string(KR_EXAMPLES_DIR) + "/demo/");
  Walk(1);
  int32_t lily = 0;
  for (int32_t rin = 1; rin <= settings_.IndividualCount && lily == 0; ++rin) {
    const std::vector<ReachStep> steps = ReachSteps(Tree(), rin);
    if (!steps.empty() && steps.back().name == "Lily FOX") lily = rin;
  }
  ASSERT_NE(lily, 0);
  EXPECT_EQ(ReachText(ReachSteps(Tree(), lily), " -> "),
            "Thomas -> his father William ASHWORTH -> William's daughter Anne ASHWORTH -> "
            "her daughter Claire EVANS -> her daughter Lily FOX");
  EXPECT_EQ(ReachedChain(1), std::vector<int32_t>{1});
}

TEST_F(ReachChainTest, LinkWordsComeFromTheFamiliesWhateverWayTheWalkTook) {
  FamilyBuilder family;
  const int32_t father = family.Person("Adam", "Stone", 'M');
  const int32_t mother = family.Person("Eve", "Brook", 'F');
  const int32_t son = family.Person("Cain", "Stone", 'M');
  const int32_t daughter = family.Person("Ada", "Stone", 'F');
  const int32_t unknown = family.Person("Kim", "Stone", '?');
  family.Marry(father, mother, {son, daughter, unknown});
  const int32_t second_wife = family.Person("Lea", "Field", 'F');
  const int32_t half_sister = family.Person("Mia", "Stone", 'F');
  family.Marry(father, second_wife, {half_sister});
  const int32_t her_husband = family.Person("Tom", "Field", 'M');
  const int32_t step_brother = family.Person("Ned", "Field", 'M');
  family.Marry(her_husband, second_wife, {step_brother});
  const int32_t stranger = family.Person("Zed", "Far", 'M');
  Write(family);
  struct Case {
    int32_t from, to;
    const char* word;
  };
  for (const Case& c : {Case{son, father, "father"}, Case{son, mother, "mother"},
                        Case{father, daughter, "daughter"}, Case{mother, unknown, "child"},
                        Case{father, mother, "wife"}, Case{mother, father, "husband"},
                        Case{son, daughter, "sister"}, Case{daughter, unknown, "sibling"},
                        Case{son, half_sister, "half-sister"}, Case{son, second_wife, "stepmother"},
                        Case{second_wife, son, "stepson"}, Case{daughter, step_brother, "stepbrother"},
                        Case{son, stranger, "relative"}}) {
    EXPECT_EQ(LinkWord(Tree(), c.from, c.to), c.word) << c.from << " to " << c.to;
  }
}

// "his" could be read as the starting man's own, so the given name says whose; a woman's "her"
// cannot, and a person of unknown sex is named.
TEST_F(ReachChainTest, WhoseIsSaidByPronounOnlyWhereItCannotBeReadAsTheStartingIndividuals) {
  FamilyBuilder family;
  const int32_t grandfather = family.Person("Old", "Stone", 'M');
  const int32_t father = family.Person("Adam", "Stone", 'M');
  const int32_t aunt = family.Person("Ruth", "Stone", 'F');
  family.Marry(grandfather, 0, {father, aunt});
  const int32_t son = family.Person("Cain", "Stone", 'M');
  family.Marry(father, 0, {son});
  const int32_t cousin = family.Person("Pat", "Dale", '?');
  family.Marry(0, aunt, {cousin});
  const int32_t cousins_child = family.Person("Joe", "Dale", 'M');
  family.Marry(cousin, 0, {cousins_child});
  Write(family);
  Walk(son);
  EXPECT_EQ(ReachText(ReachSteps(Tree(), cousins_child), " > "),
            "Cain > his father Adam STONE > Adam's father Old STONE > Old's daughter Ruth STONE > "
            "her child Pat DALE > Pat's son Joe DALE");
  EXPECT_TRUE(ReachSteps(Tree(), 999).empty());
}

}  // namespace
}  // namespace kr
