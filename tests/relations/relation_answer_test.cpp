// How two people are related, on one family built to hold every kind of pair: two lines of
// descent six generations deep from one couple (siblings to fifth cousins, removed both ways),
// a remarriage (half and step relations), brothers who married sisters (double cousins), first
// cousins who married (their child is related to a cousin twice), in-laws and a stranger.
#include "kinship/relation_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/golden_file.h"
#include "common/key_when_waited_for.h"
#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "platform/presenter.h"
#include "platform/text_screen.h"
#include "kinship/relation_lines.h"
#include "report/report_files.h"

namespace kr {
namespace {

struct Family {
  FamilyBuilder builder;
  int32_t father = 0, mother = 0, second_wife = 0, her_first_husband = 0;
  int32_t half_brother = 0, step_sister = 0;
  std::vector<int32_t> left, right, left_wives, right_wives;  // left[0], right[0]: the sons
  int32_t double_a = 0, double_b = 0;
  int32_t cousins_child = 0, second_cousin = 0, cousin_once_removed = 0;
  int32_t stranger = 0;
};

Family MakeFamily() {
  Family f;
  FamilyBuilder& b = f.builder;
  f.father = b.Person("Adam", "Root", 'M', "1700", "1770");
  f.mother = b.Person("Eve", "Stem", 'F', "1705");
  f.second_wife = b.Person("Lilith", "Vine", 'F', "1710");
  f.her_first_husband = b.Person("Seth", "Moss", 'M', "1705");
  f.left.push_back(b.Person("Lars", "Root", 'M', "1725"));
  f.right.push_back(b.Person("Rolf", "Root", 'M', "1727"));
  b.Marry(f.father, f.mother, {f.left[0], f.right[0]});
  f.step_sister = b.Person("Stella", "Moss", 'F', "1730");
  b.Marry(f.her_first_husband, f.second_wife, {f.step_sister});
  f.half_brother = b.Person("Hal", "Root", 'M', "1740");
  b.Marry(f.father, f.second_wife, {f.half_brother});
  // Lines of descent: a son's son's son ... each with a wife from outside.
  for (std::vector<int32_t>* line : {&f.left, &f.right}) {
    std::vector<int32_t>& wives = line == &f.left ? f.left_wives : f.right_wives;
    const std::string surname = line == &f.left ? "Left" : "Right";
    for (int g = 1; g <= 6; ++g) {
      const std::string year = std::to_string(1725 + 25 * g);
      wives.push_back(b.Person("Wife" + std::to_string(g), "Out", 'F', year));
      line->push_back(b.Person("Son" + std::to_string(g), surname, g == 6 ? '?' : 'M', year));
      b.Marry(line->at(g - 1), wives.back(), {line->back()});
    }
  }
  // Two brothers who married two sisters.
  const int32_t brother1 = b.Person("Bo", "Twin", 'M');
  const int32_t brother2 = b.Person("Ben", "Twin", 'M');
  b.Marry(b.Person("Tom", "Twin", 'M'), b.Person("Tess", "Aunt", 'F'), {brother1, brother2});
  const int32_t sister1 = b.Person("Sue", "Pair", 'F');
  const int32_t sister2 = b.Person("Sal", "Pair", 'F');
  b.Marry(b.Person("Pat", "Pair", 'M'), b.Person("Pam", "Wed", 'F'), {sister1, sister2});
  f.double_a = b.Person("Dan", "Twin", 'M');
  f.double_b = b.Person("Dot", "Twin", 'F');
  b.Marry(brother1, sister1, {f.double_a});
  b.Marry(brother2, sister2, {f.double_b});
  // First cousins who married; a third line of the same grandparents has a great-grandchild.
  const int32_t grandpa = b.Person("Gus", "Old", 'M');
  const int32_t grandma = b.Person("Gwen", "Old", 'F');
  const int32_t son = b.Person("Sid", "Old", 'M');
  const int32_t daughter = b.Person("Dora", "Old", 'F');
  const int32_t third = b.Person("Tim", "Old", 'M');
  b.Marry(grandpa, grandma, {son, daughter, third});
  const int32_t cousin_husband = b.Person("Carl", "Old", 'M');
  const int32_t cousin_wife = b.Person("Cora", "New", 'F');
  b.Marry(son, b.Person("Olga", "Out", 'F'), {cousin_husband});
  b.Marry(b.Person("Ned", "New", 'M'), daughter, {cousin_wife});
  f.cousins_child = b.Person("Kit", "Old", '?');
  b.Marry(cousin_husband, cousin_wife, {f.cousins_child});
  f.cousin_once_removed = b.Person("Mo", "Old", 'M');
  b.Marry(third, b.Person("Ola", "Out", 'F'), {f.cousin_once_removed});
  f.second_cousin = b.Person("Max", "Old", 'M');
  b.Marry(f.cousin_once_removed, 0, {f.second_cousin});
  f.stranger = b.Person("Una", "Alone", 'F');
  return f;
}

class RelationAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearScreen();
    ASSERT_TRUE(family_.builder.Write(dir_.path()));
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
  }

  RelationAnswer Answer(int32_t a, int32_t b) {
    RelationAnswer answer;
    EXPECT_EQ(AnswerRelation(a, b, database_, settings_, answer).kind, ReportEnd::Made);
    return answer;
  }

  Family family_ = MakeFamily();
  test::TempDirectory dir_;
  test::KeyWhenWaitedFor presenter_;
  PresenterScope installed_{presenter_};
  RunSettings settings_;
  PafDatabase database_;
  IndividualRecord record_;
};

struct Case {
  const char* what;
  int32_t a;
  int32_t b;
  std::optional<std::pair<std::string, std::string>> place;  // title and code in a's report
  uint64_t blood_ways;
  std::string b_to_a;  // the words of the first way by blood, or by marriage when none
  std::string a_to_b;
  uint64_t marriage_ways;
};

TEST_F(RelationAnswerTest, EveryKindOfPairAgreesWithTheReportAndHasItsWays) {
  const Family& f = family_;
  const auto& L = f.left;
  const auto& R = f.right;
  const std::vector<Case> cases = {
      {"brothers", L[0], R[0], {{"Siblings", "b"}}, 1, "brother (b)", "brother (b)", 0},
      {"half-brothers", L[0], f.half_brother, {{"Half-Siblings", "hb"}}, 1, "half-brother (hb)",
       "half-brother (hb)", 0},
      {"step-mother", L[0], f.second_wife, {{"Step-Parents", "sm"}}, 0, "stepmother",
       "stepson", 1},
      {"step-child", f.second_wife, L[0], {{"Step-Children", "ss"}}, 0, "stepson",
       "stepmother", 1},
      {"step-sister", L[0], f.step_sister, {{"Step-Siblings", "ss"}}, 0, "stepsister",
       "stepbrother", 1},
      {"step-aunt", L[1], f.step_sister, {{"Step-Aunts and Uncles", "sa"}}, 0,
       "step-aunt", "step-nephew", 1},
      {"nephew", L[0], R[1], {{"Nieces and Nephews", " n"}}, 1, "nephew (n)", "uncle (u)", 0},
      {"grandfather", L[1], f.father, {{"GrandParents", "gf"}}, 1, "grandfather (gf)",
       "grandson (gs)", 0},
      {"great-grandson", f.father, L[3], {{"Second Great GrandChildren", "2ggs"}}, 1,
       "2nd great-grandson (2ggs)", "2nd great-grandfather (2ggf)", 0},
      {"first cousins", L[1], R[1], {{"First Cousins", "1c"}}, 1, "first cousin (1c)",
       "first cousin (1c)", 0},
      {"first cousin once removed, younger", L[1], R[2], {{"First Cousins Once Removed", "1c1r"}},
       1, "first cousin once removed (1c1r)", "first cousin once removed (1c1r)", 0},
      {"first cousin twice removed, older", L[3], R[1], {{"First Cousins Twice Removed", "1c2r"}},
       1, "first cousin twice removed (1c2r)", "first cousin twice removed (1c2r)", 0},
      {"second cousins", L[2], R[2], {{"Second Cousins", "2c"}}, 1, "second cousin (2c)",
       "second cousin (2c)", 0},
      {"third cousins once removed", L[4], R[3], {{"Third Cousins Once Removed", "3c1r"}}, 1,
       "third cousin once removed (3c1r)", "third cousin once removed (3c1r)", 0},
      {"fourth cousins", L[4], R[4], {{"Fourth Cousins", "4c"}}, 1, "fourth cousin (4c)",
       "fourth cousin (4c)", 0},
      {"fifth cousins", L[5], R[5], {{"Fifth Cousins", "5c"}}, 1, "fifth cousin (5c)",
       "fifth cousin (5c)", 0},
      {"fifth cousin once removed, of unknown sex", L[5], R[6],
       {{"Fifth Cousins Once Removed", "5c1r?"}}, 1, "fifth cousin once removed (5c1r?)",
       "fifth cousin once removed (5c1r)", 0},
      {"great-grand-aunt by marriage", L[3], f.right_wives[0],
       {{"Great Grand Aunts and Uncles by marriage", "gga(m)"}}, 0,
       "2nd great-aunt by marriage", "husband's 2nd great-nephew", 1},
      {"sister-in-law", R[0], f.left_wives[0], {{"Siblings-in-law", "sil"}}, 0,
       "sister-in-law", "brother-in-law", 1},
      {"daughter-in-law", f.father, f.left_wives[0], {{"Children in-law", "dil"}}, 0,
       "daughter-in-law", "father-in-law", 1},
      {"wife", L[0], f.left_wives[0], {{"Spouse(s)", "w"}}, 0, "wife (w)", "husband (h)", 1},
      {"double first cousins", f.double_a, f.double_b, {{"First Cousins", "1c"}}, 2,
       "first cousin (1c)", "first cousin (1c)", 0},
      {"child of cousins and a second cousin twice over", f.cousins_child, f.second_cousin,
       {{"Second Cousins", "2c"}}, 2, "second cousin (2c)", "second cousin (2c?)", 0},
      {"child of cousins and a first cousin once removed, twice over", f.cousins_child, f.cousin_once_removed,
       {{"First Cousins Once Removed", "1c1r"}}, 2, "first cousin once removed (1c1r)",
       "first cousin once removed (1c1r?)", 0},
      {"a stranger", L[0], f.stranger, std::nullopt, 0, "", "", 0},
  };
  const PafFamily tree = PafTreeOf(database_, settings_);
  FamilyLinks links(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RelationAnswer answer = Answer(c.a, c.b);
    ASSERT_EQ(answer.place.has_value(), c.place.has_value());
    if (c.place) {
      EXPECT_EQ(answer.place->title, c.place->first);
      EXPECT_EQ(answer.place->code, c.place->second);
    }
    EXPECT_EQ(answer.blood.total.value, c.blood_ways);
    EXPECT_EQ(answer.blood.listed.size(), c.blood_ways);
    EXPECT_EQ(answer.marriage.total.value, c.marriage_ways);
    WayWords words;
    if (!answer.blood.listed.empty()) {
      words = DescribeBloodWay(links, answer.blood.listed[0]);
    } else if (!answer.marriage.listed.empty()) {
      words = DescribeMarriageWay(links, answer.marriage.listed[0]);
    }
    const auto shown = [](const RelationWords& w) {
      return w.code.empty() ? w.words : w.words + " (" + w.code + ")";
    };
    EXPECT_EQ(shown(words.b_to_a), c.b_to_a);
    EXPECT_EQ(shown(words.a_to_b), c.a_to_b);
    // The walk leaves no work file behind.
    for (std::string_view name : kReportFileNames) EXPECT_FALSE(dir_.Exists(std::string(name)));
  }
}

// The words apart from any family: unknown sex, far generations, half kin and the marriage
// forms whose words depend on the sex of the spouse between.
TEST(RelationWordsTest, AGenealogistsWordForEveryShapeOfKinship) {
  struct WordCase {
    RelationWords words;
    std::string expected;
  };
  const auto kin = [](int32_t a, int32_t b, bool half = false) { return BloodKin{a, b, half}; };
  const WordCase cases[] = {
      {NameBloodRelation(kin(1, 0), 'M'), "father (f)"},
      {NameBloodRelation(kin(1, 0), '?'), "parent (f?)"},
      {NameBloodRelation(kin(3, 0), 'F'), "great-grandmother (ggm)"},
      {NameBloodRelation(kin(13, 0), 'M'), "11th great-grandfather (11ggf)"},
      {NameBloodRelation(kin(0, 2), ' '), "grandchild (gs?)"},
      {NameBloodRelation(kin(0, 1), 'F'), "daughter (d)"},
      {NameBloodRelation(kin(1, 1), 'F'), "sister (s)"},
      {NameBloodRelation(kin(1, 1), 'U'), "sibling (b?)"},
      {NameBloodRelation(kin(2, 1), '?'), "aunt or uncle (u?)"},
      {NameBloodRelation(kin(3, 1), 'F'), "great-aunt (ga)"},
      {NameBloodRelation(kin(2, 1, true), 'M'), "half-uncle (hu)"},
      {NameBloodRelation(kin(3, 1, true), 'F'), "half great-aunt (gha)"},
      {NameBloodRelation(kin(1, 3), 'F'), "great-niece (gn)"},
      {NameBloodRelation(kin(1, 2, true), 'M'), "half-nephew"},
      {NameBloodRelation(kin(2, 5), 'M'), "first cousin three times removed (1c3r)"},
      {NameBloodRelation(kin(12, 12), 'F'), "11th cousin (11c)"},
      {NameBloodRelation(kin(3, 3, true), 'F'), "half second cousin"},
      {NameSpouse('?'), "spouse (h?)"},
      {NameSpouseOfRelative(kin(0, 2), 'M', 'F'), "grandson-in-law"},
      {NameSpouseOfRelative(kin(2, 0), 'F', 'M'), "step-grandmother"},
      {NameSpouseOfRelative(kin(1, 2), 'F', 'M'), "niece-in-law"},
      {NameSpouseOfRelative(kin(1, 1, true), 'F', 'M'), "wife of half-brother"},
      {NameSpouseOfRelative(kin(2, 3), 'M', 'F'), "husband of first cousin once removed"},
      {NameRelativeOfSpouse(kin(2, 0), 'F', 'F'), "grandmother-in-law"},
      {NameRelativeOfSpouse(kin(0, 2), 'M', 'M'), "step-grandson"},
      {NameRelativeOfSpouse(kin(2, 1), 'M', 'F'), "wife's uncle"},
      {NameRelativeOfSpouse(kin(2, 2), 'F', '?'), "spouse's first cousin"},
      {NameStepChildOfRelative(kin(0, 1), 'F', 'M'), "step-granddaughter"},
      {NameStepChildOfRelative(kin(3, 0), 'M', 'M'), "step-great-uncle"},
      {NameStepChildOfRelative(kin(1, 1), 'M', 'F'), "stepson of sister"},
      {NameRelativeOfStepParent(kin(1, 1), 'M', 'F'), "stepmother's brother"},
      {NameRelativeOfStepParent(kin(0, 3), 'F', 'M'), "step-great-niece"},
  };
  for (const WordCase& c : cases) {
    const RelationWords& w = c.words;
    EXPECT_EQ(w.code.empty() ? w.words : w.words + " (" + w.code + ")", c.expected);
  }
}

// A family written and opened, for the links the relation calculator walks.
struct OpenedFamily {
  explicit OpenedFamily(const FamilyBuilder& family) {
    EXPECT_TRUE(family.Write(dir.path()));
    database = OpenDatabase(dir.dos());
    settings.DatabaseDirectory = dir.dos();
    TakeRecordCounts(database, settings);
  }
  test::TempDirectory dir;
  PafDatabase database;
  RunSettings settings;
};

// Damaged links: a man entered as his own great-grandson, and a deleted record as a parent. The
// loop ends a line where it comes back; the deleted record is on no line.
TEST(RelationDamageTest, ALoopOfAncestorsEndsAndADeletedParentIsOnNoLine) {
  FamilyBuilder b;
  const int32_t man = b.Person("Al", "Loop", 'M');
  const int32_t son = b.Person("Bo", "Loop", 'M');
  const int32_t grandson = b.Person("Cy", "Loop", 'M');
  const int32_t brother = b.Person("Di", "Loop", 'M');
  b.Marry(man, 0, {son});
  b.Marry(son, 0, {grandson, brother});
  b.Marry(grandson, 0, {man});  // the man is his own grandson's son
  const int32_t gone = b.Person("Ed", "Gone", 'D');
  const int32_t orphan = b.Person("Fy", "Gone", 'F');
  const int32_t cousin = b.Person("Gu", "Gone", 'M');
  b.Marry(gone, 0, {orphan, cousin});
  const OpenedFamily opened(b);
  const PafFamily tree = PafTreeOf(opened.database, opened.settings);
  FamilyLinks links(tree);

  // Everybody on the loop is everybody's ancestor there, so few ways are nearest; what counts
  // is that the search ends, with a count it can list.
  for (int32_t a : {man, son, grandson, brother}) {
    for (int32_t other : {man, son, grandson, brother}) {
      if (a == other) continue;
      EXPECT_LE(FindBloodWays(links, a, other).total.value, 2u);
    }
  }
  EXPECT_EQ(FindBloodWays(links, orphan, cousin).total.value, 0u);
}

// Lines of equal length by the million (each generation a brother and sister whose children
// marry): the shortest are listed all the same, found without going through the rest.
TEST(RelationWaysTest, TheShortestWaysAreListedHoweverManyThereAre) {
  constexpr int kGenerations = 22;
  FamilyBuilder b;
  const int32_t top = b.Person("Top", "Line", 'M');
  const int32_t wife = b.Person("Wife", "Line", 'F');
  const int32_t aunt = b.Person("Aunt", "Line", 'F');
  int32_t man = b.Person("P1", "Line", 'M');
  int32_t woman = b.Person("Q1", "Line", 'F');
  b.Marry(top, wife, {man, woman, aunt});
  for (int g = 2; g <= kGenerations; ++g) {
    const int32_t son = b.Person("P" + std::to_string(g), "Line", 'M');
    const int32_t daughter = b.Person("Q" + std::to_string(g), "Line", 'F');
    b.Marry(man, woman, {son, daughter});
    man = son;
    woman = daughter;
  }
  const int32_t last = b.Person("Last", "Line", 'M');
  b.Marry(man, woman, {last});
  const OpenedFamily opened(b);
  const PafFamily tree = PafTreeOf(opened.database, opened.settings);
  FamilyLinks links(tree);
  const BloodWays ways = FindBloodWays(links, last, aunt);
  EXPECT_EQ(ways.total.value, uint64_t{1} << kGenerations);
  ASSERT_EQ(ways.listed.size(), kWaysListed);
  for (const BloodWay& way : ways.listed) {
    EXPECT_EQ(way.line_a.size(), size_t{kGenerations + 2});
    EXPECT_EQ(way.common, (std::vector<int32_t>{top, wife}));
  }
}

// The lines as the command line and the screen show them, for the ways cousins who married give:
// double first cousins, and a child of first cousins with its second cousin through both parents.
TEST_F(RelationAnswerTest, TheLinesOfEveryWayPersonByPerson) {
  const Family& f = family_;
  std::string text;
  for (const auto& [a, b] : {std::pair{f.double_a, f.double_b},
                             std::pair{f.cousins_child, f.second_cousin}}) {
    for (const std::string& line : RelationLines(Answer(a, b), PafTreeOf(database_, settings_))) {
      text += line + "\n";
    }
    text += "\n";
  }
  test::ExpectGoldenFile("relations/golden/relation_lines.txt", text);
}

}  // namespace
}  // namespace kr
