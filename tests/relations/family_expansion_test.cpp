#include "relations/family_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "common/family_builder.h"

namespace kr {
namespace {

using Rins = std::vector<int32_t>;

// A database written by the PAF writer, the settings that point at it, and the seen flags of
// one report in which the input individuals are already flagged, as the report walk has them.
class ExpansionTest : public ::testing::Test {
 protected:
  // The record counts must be taken before the flags are sized. RINs start at 1, so there is one
  // flag more than there are individuals and flag 0 goes unused.
  void Write(const PafRecords& records) {
    ASSERT_TRUE(WritePafRecords(dir_.path(), records));
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
    seen_.assign(settings_.IndividualCount + 1, 0);
  }
  void Write(const FamilyBuilder& family) { Write(family.Records()); }

  // Needs a database written first, because the RIN indexes straight into the flags. Flagging the
  // input people keeps them out of the outputs, for instance when a husband and wife are both
  // listed.
  void Input(const Rins& rins, const std::string& name = "IN.DAT") {
    std::string bytes;
    for (int32_t rin : rins) {
      bytes += " " + std::to_string(rin) + " \r\n";
      seen_[rin] = 1;
    }
    dir_.Write(name, bytes);
  }

  // The RINs of a work file, after checking that every line has the work-file form.
  Rins Output(const std::string& name) {
    EXPECT_TRUE(dir_.Exists(name)) << name;
    const std::string bytes = dir_.Read(name);
    Rins rins;
    size_t at = 0;
    while (at < bytes.size()) {
      const size_t end = bytes.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << name << " ends without CR LF";
      // EXPECT does not stop the test, so the loop has to end here before the missing position is
      // used in arithmetic.
      if (end == std::string::npos) break;
      const std::string line = bytes.substr(at, end - at);
      // A good line is a blank, digits and a blank: in " 12 " the first character after position 0
      // that is no digit sits at 3, the last position.
      EXPECT_TRUE(line.size() >= 3 && line.front() == ' ' && line.back() == ' ' &&
                  line.find_first_not_of("0123456789", 1) == line.size() - 1)
          << name << " holds the line [" << line << "]";
      rins.push_back(std::stoi(line));
      at = end + 2;
    }
    return rins;
  }

  WorkFileEnd Families(const Rins& input) {
    Input(input);
    return ExpandFamilies("IN.DAT", "SPOUSE.DAT", "CHILDREN.DAT", PafTreeOf(database_, settings_),
                          settings_, seen_);
  }
  WorkFileEnd Parents(const Rins& input) {
    Input(input);
    return ExpandParents("IN.DAT", "PARENTS.DAT", "STEP.DAT", "HALF.DAT", "FULL.DAT",
                         PafTreeOf(database_, settings_), settings_, seen_);
  }

  test::TempDirectory dir_;
  PafDatabase database_;
  RunSettings settings_;
  SeenFlags seen_;
};

TEST_F(ExpansionTest, SpousesAndChildrenOfEveryMarriageInChainOrder) {
  FamilyBuilder family;
  int32_t john = family.Person("John", "Smith", 'M');
  int32_t mary = family.Person("Mary", "Jones", 'F');
  int32_t ann = family.Person("Ann", "Brown", 'F');
  int32_t tom = family.Person("Tom", "Smith", 'M');
  int32_t sue = family.Person("Sue", "Smith", 'F');
  int32_t bob = family.Person("Bob", "Smith", 'M');
  family.Marry(john, mary, {tom, sue});
  family.Marry(john, ann, {bob});
  Write(family);

  ASSERT_EQ(Families({john}), WorkFileEnd::Done);
  EXPECT_EQ(dir_.Read("SPOUSE.DAT"), " 2 \r\n 3 \r\n");
  EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{tom, sue, bob}));
  for (int32_t rin : {mary, ann, tom, sue, bob}) EXPECT_EQ(seen_[rin], 1) << rin;
}

TEST_F(ExpansionTest, NoMarriagesAndEmptyInputsGiveEmptyOutputsThatReplaceOldOnes) {
  FamilyBuilder family;
  int32_t alone = family.Person("Alone", "Single", 'F');
  Write(family);
  dir_.Write("SPOUSE.DAT", " 9 \r\n");
  ASSERT_EQ(Families({alone}), WorkFileEnd::Done);
  EXPECT_EQ(dir_.Read("SPOUSE.DAT"), "");
  EXPECT_EQ(dir_.Read("CHILDREN.DAT"), "");

  ASSERT_EQ(Parents({}), WorkFileEnd::Done);
  for (const char* name : {"PARENTS.DAT", "STEP.DAT", "HALF.DAT", "FULL.DAT"}) {
    EXPECT_TRUE(dir_.Exists(name)) << name;
    EXPECT_EQ(dir_.Read(name), "") << name;
  }
}

// A marriage with an unknown spouse must not hide the marriages after it.
TEST_F(ExpansionTest, AMarriageWithoutSpouseStillLeadsToTheNextOne) {
  FamilyBuilder family;
  int32_t man = family.Person("Adam", "Long", 'M');
  int32_t first_wife = family.Person("Eve", "First", 'F');
  int32_t third_wife = family.Person("Ida", "Third", 'F');
  int32_t c1 = family.Person("One", "Long", 'M');
  int32_t c2 = family.Person("Two", "Long", 'F');
  int32_t c3 = family.Person("Three", "Long", 'M');
  family.Marry(man, first_wife, {c1});
  int32_t second = family.Marry(man, 0, {c2});
  family.Marry(man, third_wife, {c3});
  PafRecords records = family.Records();
  ASSERT_EQ(records.marriages[second].Wife, 0);
  ASSERT_NE(records.marriages[second].HusbandNextMarriage, 0);
  Write(records);

  ASSERT_EQ(Families({man}), WorkFileEnd::Done);
  EXPECT_EQ(Output("SPOUSE.DAT"), (Rins{first_wife, third_wife}));
  EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{c1, c2, c3}));

  seen_.assign(seen_.size(), 0);
  Input({man});
  ASSERT_EQ(ExpandSpouses("IN.DAT", "OTHER.DAT", PafTreeOf(database_, settings_), settings_, seen_),
            WorkFileEnd::Done);
  EXPECT_EQ(Output("OTHER.DAT"), (Rins{first_wife, third_wife}));
}

// Anybody who is not "M" is the wife of a marriage: the spouse is its Husband and the next
// marriage its WifeNextMarriage.
TEST_F(ExpansionTest, WomenAndPeopleOfUnknownSexAreTheWife) {
  for (char sex : {'F', 'U', ' '}) {
    FamilyBuilder family;
    int32_t person = family.Person("Pat", "Doe", sex);
    int32_t first_husband = family.Person("Al", "Doe", 'M');
    int32_t second_husband = family.Person("Ben", "Roe", 'M');
    int32_t other_wife = family.Person("Cat", "Poe", 'F');
    int32_t child = family.Person("Dan", "Doe", 'M');
    family.Marry(first_husband, person, {child});
    family.Marry(second_husband, person);
    family.Marry(first_husband, other_wife);
    Write(family);
    ASSERT_EQ(Families({person}), WorkFileEnd::Done) << sex;
    EXPECT_EQ(Output("SPOUSE.DAT"), (Rins{first_husband, second_husband})) << "sex " << sex;
    EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{child})) << "sex " << sex;
  }
}

TEST_F(ExpansionTest, NobodyIsWrittenTwiceOrAfterBeingFlagged) {
  FamilyBuilder family;
  int32_t father = family.Person("Sam", "Lee", 'M');
  int32_t mother = family.Person("Kim", "Lee", 'F');
  int32_t a = family.Person("Amy", "Lee", 'F');
  int32_t b = family.Person("Ben", "Lee", 'M');
  int32_t listed_before = family.Person("Cy", "Lee", 'M');
  family.Marry(father, mother, {a, listed_before, b});
  Write(family);
  seen_[listed_before] = 1;
  ASSERT_EQ(Families({father, mother}), WorkFileEnd::Done);
  EXPECT_EQ(Output("SPOUSE.DAT"), Rins{});
  EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{a, b}));
}

// A chain ends at 0, at a negative link and at a link past the last individual or marriage.
TEST_F(ExpansionTest, ChildAndMarriageChainsEndAtInvalidLinks) {
  for (int32_t bad_link : {0, -1, -32768, 6, 32767}) {
    FamilyBuilder family;
    int32_t man = family.Person("Ed", "Fox", 'M');
    int32_t wife = family.Person("Flo", "Fox", 'F');
    int32_t c1 = family.Person("Gil", "Fox", 'M');
    int32_t c2 = family.Person("Hal", "Fox", 'M');
    int32_t c3 = family.Person("Ivy", "Fox", 'F');
    family.Marry(man, wife, {c1, c2, c3});
    PafRecords records = family.Records();
    records.individuals[c2].NextSibling = bad_link;
    records.marriages[1].HusbandNextMarriage = bad_link;
    Write(records);
    ASSERT_EQ(Families({man}), WorkFileEnd::Done);
    EXPECT_EQ(Output("SPOUSE.DAT"), (Rins{wife})) << "link " << bad_link;
    EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{c1, c2})) << "link " << bad_link;
  }
}

// In a damaged database a chain may come back on itself; it ends there, nobody twice.
TEST_F(ExpansionTest, LoopingChainsEndWhereTheyComeBack) {
  FamilyBuilder family;
  int32_t man = family.Person("Jon", "Ring", 'M');
  int32_t w1 = family.Person("Kay", "Ring", 'F');
  int32_t w2 = family.Person("Liz", "Ring", 'F');
  int32_t w3 = family.Person("May", "Ring", 'F');
  int32_t c1 = family.Person("Ned", "Ring", 'M');
  int32_t c2 = family.Person("Oz", "Ring", 'M');
  int32_t c3 = family.Person("Pia", "Ring", 'F');
  family.Marry(man, w1, {c1, c2, c3});
  family.Marry(man, w2);
  int32_t third = family.Marry(man, w3);
  PafRecords records = family.Records();
  records.individuals[c3].NextSibling = c1;
  records.marriages[third].HusbandNextMarriage = 2;
  Write(records);
  ASSERT_EQ(Families({man}), WorkFileEnd::Done);
  EXPECT_EQ(Output("SPOUSE.DAT"), (Rins{w1, w2, w3}));
  EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{c1, c2, c3}));

  records.individuals[c3].NextSibling = 0;
  records.individuals[c1].NextSibling = c1;
  Write(records);
  ASSERT_EQ(Families({man}), WorkFileEnd::Done);
  EXPECT_EQ(Output("CHILDREN.DAT"), (Rins{c1}));
}

// Parents, their later spouses as step-parents, the children of those marriages as
// half-siblings and the other children of the parents' marriage as full siblings.
TEST_F(ExpansionTest, ParentsStepParentsHalfAndFullSiblings) {
  FamilyBuilder family;
  int32_t me = family.Person("Me", "Main", 'M');
  int32_t father = family.Person("Dad", "Main", 'M');
  int32_t mother = family.Person("Mum", "Nee", 'F');
  int32_t sister = family.Person("Sis", "Main", 'F');
  int32_t earlier_wife = family.Person("Early", "Wife", 'F');
  int32_t earlier_child = family.Person("Elder", "Main", 'M');
  int32_t step_mother = family.Person("Step", "Mum", 'F');
  int32_t half_brother = family.Person("Half", "Main", 'M');
  int32_t step_father = family.Person("Step", "Dad", 'M');
  int32_t half_sister = family.Person("Halfsis", "Dad", 'F');
  int32_t unknown_father_child = family.Person("Nodad", "Nee", 'F');
  int32_t unknown_mother_child = family.Person("Nomum", "Main", 'M');
  family.Marry(father, earlier_wife, {earlier_child});
  family.Marry(father, mother, {me, sister});
  family.Marry(father, 0, {unknown_mother_child});
  family.Marry(father, step_mother, {half_brother});
  family.Marry(0, mother, {unknown_father_child});
  family.Marry(step_father, mother, {half_sister});
  Write(family);
  seen_[father] = 1;  // a parent listed earlier is not listed again, but his marriages are walked
  ASSERT_EQ(Parents({me}), WorkFileEnd::Done);
  EXPECT_EQ(Output("PARENTS.DAT"), (Rins{mother}));
  EXPECT_EQ(Output("STEP.DAT"), (Rins{step_mother, step_father}));
  EXPECT_EQ(Output("HALF.DAT"),
            (Rins{unknown_mother_child, half_brother, unknown_father_child, half_sister}));
  EXPECT_EQ(Output("FULL.DAT"), (Rins{sister}));
}

TEST_F(ExpansionTest, ParentsWalkEndsCleanlyOnMissingParentsAndLoops) {
  FamilyBuilder family;
  int32_t child = family.Person("Kid", "Solo", 'F');
  int32_t orphan = family.Person("Orphan", "Solo", 'M');
  int32_t mother = family.Person("Ma", "Solo", 'F');
  int32_t later_husband = family.Person("Pa", "Later", 'M');
  int32_t later_child = family.Person("Kid2", "Later", 'M');
  int32_t stranger = family.Person("Stranger", "Else", 'F');
  int32_t parents = family.Marry(0, mother, {child});
  int32_t later = family.Marry(later_husband, mother, {later_child});
  int32_t unrelated = family.Marry(0, stranger);
  PafRecords records = family.Records();
  records.marriages[parents].HusbandNextMarriage = unrelated;  // no father: not walked
  records.marriages[later].WifeNextMarriage = parents;         // back to the parents' marriage
  Write(records);
  ASSERT_EQ(Parents({child, orphan}), WorkFileEnd::Done);
  EXPECT_EQ(Output("PARENTS.DAT"), (Rins{mother}));
  EXPECT_EQ(Output("STEP.DAT"), (Rins{later_husband}));
  EXPECT_EQ(Output("HALF.DAT"), (Rins{later_child}));
  EXPECT_EQ(Output("FULL.DAT"), Rins{});
}

// Stretches that are not numbers (a damaged file) are passed over, not read as somebody.
TEST_F(ExpansionTest, InputNumbersAreSeparatedByBlanksAndLineEndsOnly) {
  FamilyBuilder family;
  int32_t a = family.Person("A", "One", 'M');
  int32_t b = family.Person("B", "Two", 'F');
  int32_t c = family.Person("C", "Three", 'M');
  int32_t d = family.Person("D", "Four", 'F');
  int32_t e = family.Person("E", "Five", 'M');
  int32_t f = family.Person("F", "Six", 'F');
  family.Marry(a, b);
  family.Marry(c, d);
  family.Marry(e, f);
  Write(family);
  dir_.Write("IN.DAT", "1\n\n   3\r\n x5 5x 4294967301 ");
  ASSERT_EQ(ExpandFamilies("IN.DAT", "SPOUSE.DAT", "CHILDREN.DAT", PafTreeOf(database_, settings_),
                           settings_, seen_),
            WorkFileEnd::Done);
  EXPECT_EQ(Output("SPOUSE.DAT"), (Rins{b, d}));
}

TEST_F(ExpansionTest, AWorkFileThatCannotBeWrittenOrReadIsAFailure) {
  FamilyBuilder family;
  family.Person("A", "One", 'M');
  Write(family);
  EXPECT_EQ(
      ExpandSpouses("MISSING.DAT", "OTHER.DAT", PafTreeOf(database_, settings_), settings_, seen_),
      WorkFileEnd::Changed);
  const test::RefusedFileCalls refused([](test::FileCall op, const std::string& path) {
    return op == test::FileCall::Create && path.ends_with("CHILDREN.DAT");
  });
  EXPECT_EQ(Families({1}), WorkFileEnd::Failed);
}

}  // namespace
}  // namespace kr
