#include "paf/paf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/plan_writer.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "common/family_builder.h"

namespace kr {
namespace {

// Drops the blanks that pad the fixed ten-character field, so that a shorter text can be compared
// as it was given.
std::string Trimmed(const std::array<char, 10>& text) {
  std::string result(text.begin(), text.end());
  while (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

PersonPlan Named(std::string given1, std::string surname) {
  PersonPlan person;
  person.given1 = std::move(given1);
  person.surname = std::move(surname);
  return person;
}

// The four events use different date forms and leave different places empty, so a date or place
// stored under the wrong event shows up as a difference.
PersonPlan FullPerson() {
  PersonPlan person;
  person.surname = "Harrow";
  person.given1 = "Edith";
  person.given2 = "Mae";
  person.given3 = "Louisa";
  person.title = "Dr.";
  person.sex = 'F';
  person.birth = {"12 JAN 1850", {"Leeds", "Yorkshire", "England", ""}};
  person.christening = {"abt 3 mar 1850", {"St Peter", "Leeds", "", ""}};
  person.death = {"BEF 0 1921", {"", "", "", "Canada"}};
  person.burial = {"AFT 9 DEC 1921", {"Mount Royal", "Montreal", "Quebec", "Canada"}};
  person.id_text = "AFN-17";
  return person;
}

TEST(PafWriterTest, EveryFieldReadsBackAsWritten) {
  test::TempDirectory dir;
  PafDatabasePlan plan;
  // The two surnames differ only in case, which lets the end of the test check that they share one
  // name record.
  plan.individuals = {FullPerson(), Named("Tom", "harrow")};
  // Thirteen characters go into a field of ten, so the last three, "ABC", are lost.
  plan.individuals[1].id_text = "0123456789ABC";  // longer than its field
  plan.marriages = {MarriagePlan{2, 1, {}}};
  ASSERT_TRUE(WritePafDatabase(dir.path(), plan));
  const PafDatabase database = OpenDatabase(dir.dos());
  // Builds the same plan a second time in memory, which gives whole records to compare with those
  // read from disk.
  PafRecords built = BuildPafRecords(plan);

  ASSERT_EQ(ReadRecordCount(database, "INDIV2.DAT"), 2);
  ASSERT_EQ(ReadRecordCount(database, "MARR2.DAT"), 1);
  for (int32_t rin = 1; rin <= 2; ++rin) {
    IndividualRecord read;
    ReadIndividual(database, rin, read);
    EXPECT_EQ(read, built.individuals[rin]) << "RIN " << rin;
  }
  // Starts at 1 because element 0 stands for no name.
  for (size_t n = 1; n < built.names.size(); ++n) {
    EXPECT_EQ(ReadNameRecord(database, static_cast<int32_t>(n)), built.names[n]) << "name " << n;
  }
  EXPECT_EQ(ReadMarriage(database, 1), built.marriages[1]);

  // And the fields mean what the description said.
  IndividualRecord edith;
  ReadIndividual(database, 1, edith);
  const PersonPlan& person = plan.individuals[0];
  EXPECT_EQ(ReadName(database, edith.Surname), "Harrow");
  EXPECT_EQ(ReadName(database, edith.Given1), "Edith");
  EXPECT_EQ(ReadName(database, edith.Given2), "Mae");
  EXPECT_EQ(ReadName(database, edith.Given3), "Louisa");
  EXPECT_EQ(ReadName(database, edith.Title), "Dr.");
  EXPECT_EQ(edith.Sex, 'F');
  // The expected dates come from EncodeDate too, so these lines check that a date is stored in the
  // right field, not that its encoding is right.
  EXPECT_EQ(edith.BirthDate, EncodeDate(person.birth.date));
  EXPECT_EQ(edith.ChristeningDate, EncodeDate(person.christening.date));
  EXPECT_EQ(edith.DeathDate, EncodeDate(person.death.date));
  EXPECT_EQ(edith.BurialDate, EncodeDate(person.burial.date));
  const std::array<std::pair<const EventPlan*, const std::array<int32_t, 4>*>, 4> events = {{
      {&person.birth, &edith.BirthPlace},
      {&person.christening, &edith.ChristeningPlace},
      {&person.death, &edith.DeathPlace},
      {&person.burial, &edith.BurialPlace},
  }};
  // An empty place must read back as an empty text, so the gaps in the place lists are checked as
  // well as the filled entries.
  for (const auto& [event, places] : events) {
    for (size_t p = 0; p < 4; ++p) {
      EXPECT_EQ(ReadName(database, (*places)[p]), event->places[p]) << event->date << " " << p;
    }
  }
  EXPECT_EQ(Trimmed(edith.IdText), "AFN-17");
  for (const auto& extra : edith.ExtraText)
    EXPECT_EQ(std::string(extra.begin(), extra.end()), "   ");
  // The couple has no children and no parents in the plan, so only the marriage link is set and
  // the other two stay 0.
  EXPECT_EQ(edith.FirstMarriage, 1);
  EXPECT_EQ(edith.ParentsMarriage, 0);
  EXPECT_EQ(edith.NextSibling, 0);

  IndividualRecord tom;
  ReadIndividual(database, 2, tom);
  EXPECT_EQ(tom.Surname, edith.Surname) << "a text differing only in case is one name";
  EXPECT_EQ(ReadName(database, tom.Surname), "Harrow") << "the first spelling wins";
  // A person described without a birth date gets four zero parts.
  EXPECT_EQ(tom.BirthDate, (DateField{0, 0, 0, 0}));
  EXPECT_EQ(std::string(tom.IdText.begin(), tom.IdText.end()), "0123456789");
}

TEST(PafWriterTest, ChainsFollowTheOrderOfTheDescription) {
  FamilyBuilder family;
  int32_t adam = family.Person("Adam", "Kerr", 'M');
  int32_t bea = family.Person("Bea", "Lund", 'F');
  int32_t cora = family.Person("Cora", "Moss", 'F');
  int32_t dan = family.Person("Dan", "Nye", 'M');
  int32_t kid1 = family.Person("Ivo", "Kerr", 'M');
  int32_t kid2 = family.Person("Jo", "Kerr", 'F');
  int32_t kid3 = family.Person("Kit", "Kerr", 'M');
  // If the repeated kid2 were linked again, the chain would run kid2, kid1, kid2 and never end.
  int32_t first = family.Marry(adam, bea, {kid2, kid1, kid2});
  int32_t second = family.Marry(adam, cora, {kid3, kid1});
  int32_t third = family.Marry(dan, bea);
  // A spouse of 0 means none. The marriage still takes its place in Adam's chain, which runs
  // first, second, fourth and passes over the third, where Dan is the husband.
  int32_t fourth = family.Marry(adam, 0);
  PafRecords records = family.Records();
  const auto& people = records.individuals;
  const auto& marriages = records.marriages;

  EXPECT_EQ(people[adam].FirstMarriage, first);
  EXPECT_EQ(marriages[first].HusbandNextMarriage, second);
  EXPECT_EQ(marriages[second].HusbandNextMarriage, fourth);
  EXPECT_EQ(marriages[fourth].HusbandNextMarriage, 0);
  EXPECT_EQ(people[bea].FirstMarriage, first);
  // Bea is the wife in both of her marriages, so her chain runs through the wife links, from the
  // first to the third.
  EXPECT_EQ(marriages[first].WifeNextMarriage, third);
  EXPECT_EQ(marriages[third].WifeNextMarriage, 0);
  EXPECT_EQ(people[cora].FirstMarriage, second);
  EXPECT_EQ(people[dan].FirstMarriage, third);
  EXPECT_EQ(marriages[fourth].Wife, 0);

  // A child listed twice, or by a second marriage, is in the first chain only.
  EXPECT_EQ(marriages[first].FirstChild, kid2);
  EXPECT_EQ(people[kid2].NextSibling, kid1);
  EXPECT_EQ(people[kid1].NextSibling, 0);
  // The second marriage lists kid3 and kid1, but kid1 already belongs to the first, so this chain
  // ends after kid3.
  EXPECT_EQ(marriages[second].FirstChild, kid3);
  EXPECT_EQ(people[kid3].NextSibling, 0);
  EXPECT_EQ(people[kid1].ParentsMarriage, first);
  EXPECT_EQ(people[kid2].ParentsMarriage, first);
  EXPECT_EQ(people[kid3].ParentsMarriage, second);
  EXPECT_EQ(marriages[third].FirstChild, 0);
}

TEST(PafWriterTest, SomeoneMarriedToThemselvesGetsNoLoop) {
  FamilyBuilder family;
  int32_t odd = family.Person("Odd", "One", 'M');
  // One person fills both places, so the marriage could be entered twice in the same chain. The
  // chain must go on to the second marriage, and the wife link must not lead back to the marriage
  // it is in.
  int32_t first = family.Marry(odd, odd);
  int32_t second = family.Marry(odd, 0);
  PafRecords records = family.Records();
  EXPECT_EQ(records.individuals[odd].FirstMarriage, first);
  EXPECT_EQ(records.marriages[first].HusbandNextMarriage, second);
  EXPECT_NE(records.marriages[first].WifeNextMarriage, first);
  EXPECT_EQ(records.marriages[second].HusbandNextMarriage, 0);
}

// Walks the tree from name 1 and checks the search-tree order, each text once, and the depth.
void ExpectBalancedSearchTree(const std::vector<NameRecord>& names) {
  // Catches a node reached by two paths, and is compared at the end with the number of names to
  // show that none is left out of the tree.
  std::set<int32_t> visited;
  int deepest = 0;
  // A std::function is needed so that the lambda can call itself by name. The low and high
  // pointers refer to key strings in the calls further up, which outlive the calls below them;
  // null means no bound on that side.
  std::function<void(int32_t, const std::string*, const std::string*, int)> walk =
      [&](int32_t node, const std::string* low, const std::string* high, int depth) {
        if (node == 0) return;
        // A failed assertion returns only from this call of walk. That is enough to keep a loop in
        // the links from recursing without end.
        ASSERT_TRUE(visited.insert(node).second) << "name " << node << " reached twice";
        std::string key = names[node].Text;
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The bounds are strict and compare capitals, so two names that differ only in case would
        // fail here.
        if (low) {
          EXPECT_LT(*low, key);
        }
        if (high) {
          EXPECT_LT(key, *high);
        }
        deepest = std::max(deepest, depth);
        walk(names[node].LeftLink, low, &key, depth + 1);
        walk(names[node].RightLink, &key, high, depth + 1);
      };
  walk(1, nullptr, nullptr, 1);
  EXPECT_EQ(visited.size(), names.size() - 1);
  // Finds the least depth that can hold the names: a tree of depth d has room for 2^d - 1. For
  // 1002 elements, one of them unused, 2^9 = 512 is too small and 2^10 = 1024 is enough, so the
  // limit is 10.
  int balanced_depth = 1;
  while ((size_t{1} << balanced_depth) < names.size()) ++balanced_depth;
  EXPECT_LE(deepest, balanced_depth);
}

TEST(PafWriterTest, NamesFormABalancedSearchTreeRootedAtNameOne) {
  PafDatabasePlan plan;
  for (int i = 0; i < 1000; ++i) {
    PersonPlan person;
    // 7919 shares no factor with 1000, so the remainders are the numbers 0 to 999 once each in
    // scattered order: 0, 919, 838 and so on. The tree must come out balanced without sorted
    // input.
    person.surname = "Surname" + std::to_string(i * 7919 % 1000);
    person.given1 = i % 2 ? "ann" : "ANN";
    plan.individuals.push_back(person);
  }
  PafRecords records = BuildPafRecords(plan);
  EXPECT_EQ(records.names.size(), 1002u);  // 1000 surnames, one "Ann", the unused element 0
  ExpectBalancedSearchTree(records.names);
}

TEST(PafWriterTest, LongNamesAreCutSoTheZeroByteStaysInTheNameField) {
  test::TempDirectory dir;
  FamilyBuilder family;
  // The given names differ only after their sixteenth letter, so both are cut to
  // "Bartholomew-Maxi". The second surname has exactly 16 letters and must stay whole.
  family.Person("Bartholomew-Maximilian", "Featherstonehaugh-Wolfe", 'M');
  family.Person("Bartholomew-Maximus", "exactlysixteen16", 'M');
  ASSERT_TRUE(family.Write(dir.path()));
  const PafDatabase database = OpenDatabase(dir.dos());
  IndividualRecord first, second;
  ReadIndividual(database, 1, first);
  ReadIndividual(database, 2, second);
  EXPECT_EQ(ReadName(database, first.Surname), "Featherstonehaug");
  EXPECT_EQ(ReadName(database, first.Given1), "Bartholomew-Maxi");
  EXPECT_EQ(second.Given1, first.Given1) << "names equal once cut are one name";
  EXPECT_EQ(ReadName(database, second.Surname), "exactlysixteen16");
  std::string names = dir.Read("NAME2.DAT");
  // A record is 21 bytes: a left link in two, the name in 17 and a right link in two. The search
  // starts after the left link, and a zero found beyond offset 18 would lie in the right link. The
  // first 21 bytes are the header and are skipped.
  for (size_t record = 21; record + 21 <= names.size(); record += 21) {
    EXPECT_NE(names.find('\0', record + 2), std::string::npos);
    EXPECT_LE(names.find('\0', record + 2), record + 18) << "record at " << record;
  }
}

TEST(PafWriterTest, HeadersHoldTheCountRightAlignedInBytesTwoToEleven) {
  test::TempDirectory dir;
  PafDatabasePlan plan;
  plan.individuals.resize(42, Named("", "Same"));
  plan.marriages.resize(3);
  ASSERT_TRUE(WritePafDatabase(dir.path(), plan));
  std::string indiv = dir.Read("INDIV2.DAT");
  std::string marr = dir.Read("MARR2.DAT");
  // The header takes the room of one record, so 42 people need 43 x 92 bytes and 3 marriages need
  // 4 x 28.
  ASSERT_EQ(indiv.size(), 43u * 92);
  ASSERT_EQ(marr.size(), 4u * 28);
  // Offset 1 is the second byte, and the count fills ten characters with blanks on its left.
  EXPECT_EQ(indiv.substr(1, 10), "        42");
  EXPECT_EQ(marr.substr(1, 10), "         3");
}

TEST(PafWriterTest, AnEmptyDatabaseHasHeadersAndNoRecords) {
  test::TempDirectory dir;
  ASSERT_TRUE(WritePafDatabase(dir.path(), PafDatabasePlan{}));
  const PafDatabase database = OpenDatabase(dir.dos());
  EXPECT_EQ(ReadRecordCount(database, "INDIV2.DAT"), 0);
  EXPECT_EQ(ReadRecordCount(database, "MARR2.DAT"), 0);
  // Only the header is left, which is as long as one name record.
  EXPECT_EQ(dir.Read("NAME2.DAT").size(), 21u);
}

TEST(PafWriterTest, WritingIntoAMissingDirectoryFails) {
  test::TempDirectory dir;
  // The missing directories are not made on the way; the write reports failure instead.
  EXPECT_FALSE(WritePafDatabase(dir.path() + "/no/such/place", PafDatabasePlan{}));
}

}  // namespace
}  // namespace kr
