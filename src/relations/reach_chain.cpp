#include "relations/reach_chain.h"

#include <array>
#include <unordered_set>

#include "paf/database_readers.h"
#include "report/reached_from.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

enum class Sex { Male, Female, Unknown };

Sex SexOf(const IndividualRecord& record) {
  if (record.Sex == 'M') return Sex::Male;
  if (record.Sex == 'F') return Sex::Female;
  return Sex::Unknown;
}

// A word for a man, a woman, and anybody whose sex the record does not give.
using Words = std::array<const char*, 3>;

std::string Word(const Words& words, Sex sex) { return words[static_cast<size_t>(sex)]; }

struct Person {
  int32_t rin = 0;
  IndividualRecord record;
  MarriageRecord parents;  // all 0 without parents in the database
};

Person Look(const PafDatabase& database, int32_t rin) {
  Person person;
  person.rin = rin;
  ReadIndividual(database, rin, person.record);
  const int32_t marriage = person.record.ParentsMarriage;
  if (marriage >= 1 && marriage <= ReadRecordCount(database, "MARR2.DAT")) {
    person.parents = ReadMarriage(database, marriage);
  }
  return person;
}

bool IsParentOf(int32_t rin, const Person& child) {
  return rin != 0 && (child.parents.Husband == rin || child.parents.Wife == rin);
}

// The other partners of every marriage of rin; a chain that loops ends where it comes back.
std::vector<int32_t> SpousesOf(const PafDatabase& database, int32_t rin) {
  std::vector<int32_t> spouses;
  if (rin == 0) return spouses;
  IndividualRecord record;
  ReadIndividual(database, rin, record);
  const int32_t marriages = ReadRecordCount(database, "MARR2.DAT");
  std::unordered_set<int32_t> visited;
  for (int32_t number = record.FirstMarriage;
       number >= 1 && number <= marriages && visited.insert(number).second;) {
    const MarriageRecord marriage = ReadMarriage(database, number);
    const bool husband = marriage.Husband == rin;
    if (!husband && marriage.Wife != rin) break;
    const int32_t other = husband ? marriage.Wife : marriage.Husband;
    if (other != 0) spouses.push_back(other);
    number = husband ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
  }
  return spouses;
}

bool Married(const PafDatabase& database, int32_t one, int32_t other) {
  for (int32_t spouse : SpousesOf(database, one)) {
    if (spouse == other) return true;
  }
  return false;
}

// Whether a partner of one of the parents of child is rin.
bool IsStepParentOf(const PafDatabase& database, int32_t rin, const Person& child) {
  for (int32_t parent : {child.parents.Husband, child.parents.Wife}) {
    if (parent != 0 && Married(database, parent, rin)) return true;
  }
  return false;
}

bool ShareAParent(const Person& one, const Person& other) {
  for (int32_t parent : {one.parents.Husband, one.parents.Wife}) {
    if (IsParentOf(parent, other)) return true;
  }
  return false;
}

bool ParentsMarried(const PafDatabase& database, const Person& one, const Person& other) {
  for (int32_t parent : {one.parents.Husband, one.parents.Wife}) {
    for (int32_t other_parent : {other.parents.Husband, other.parents.Wife}) {
      if (parent != 0 && other_parent != 0 && Married(database, parent, other_parent)) return true;
    }
  }
  return false;
}

std::string GivenName(const PafDatabase& database, const IndividualRecord& record) {
  std::string given = ReadName(database, record.Given1);
  return given.empty() ? DisplayName(database, record) : given;
}

}  // namespace

std::string LinkWord(const PafDatabase& database, int32_t from, int32_t to) {
  const Person a = Look(database, from);
  const Person b = Look(database, to);
  const Sex sex = SexOf(b.record);
  const bool same_parents = a.record.ParentsMarriage != 0 &&
                            a.record.ParentsMarriage == b.record.ParentsMarriage;
  if (IsParentOf(to, a)) return Word({"father", "mother", "parent"}, sex);
  if (IsParentOf(from, b)) return Word({"son", "daughter", "child"}, sex);
  if (Married(database, from, to)) return Word({"husband", "wife", "spouse"}, sex);
  if (same_parents) return Word({"brother", "sister", "sibling"}, sex);
  if (ShareAParent(a, b)) return Word({"half-brother", "half-sister", "half-sibling"}, sex);
  if (IsStepParentOf(database, to, a)) {
    return Word({"stepfather", "stepmother", "step-parent"}, sex);
  }
  if (IsStepParentOf(database, from, b)) {
    return Word({"stepson", "stepdaughter", "stepchild"}, sex);
  }
  if (ParentsMarried(database, a, b)) {
    return Word({"stepbrother", "stepsister", "step-sibling"}, sex);
  }
  return "relative";
}

std::vector<ReachStep> ReachSteps(const PafDatabase& database, int32_t rin) {
  const std::vector<int32_t> chain = ReachedChain(rin);
  std::vector<ReachStep> steps;
  if (chain.empty()) return steps;
  IndividualRecord start;
  ReadIndividual(database, chain.front(), start);
  const Sex start_sex = SexOf(start);
  steps.push_back({chain.front(), GivenName(database, start), DisplayName(database, start)});
  IndividualRecord before = start;
  for (size_t i = 1; i < chain.size(); ++i) {
    IndividualRecord record;
    ReadIndividual(database, chain[i], record);
    // "his" or "her" names the one before, unless it could be read as the starting
    // individual's; the given name says whose then.
    const Sex before_sex = SexOf(before);
    std::string whose;
    if (i == 1 || (before_sex != start_sex && before_sex != Sex::Unknown)) {
      whose = Word({"his", "her", "their"}, i == 1 ? start_sex : before_sex);
    } else {
      whose = GivenName(database, before) + "'s";
    }
    steps.push_back({chain[i], whose + " " + LinkWord(database, chain[i - 1], chain[i]),
                     DisplayName(database, record)});
    before = record;
  }
  return steps;
}

std::string ReachText(const std::vector<ReachStep>& steps, const std::string& arrow) {
  std::string text;
  for (size_t i = 0; i < steps.size(); ++i) {
    text += i == 0 ? steps[i].words : arrow + steps[i].words + " " + steps[i].name;
  }
  return text;
}

}  // namespace kr
