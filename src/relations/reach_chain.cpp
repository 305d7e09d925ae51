#include "relations/reach_chain.h"

#include <algorithm>
#include <array>

#include "family/person_names.h"
#include "report/reached_from.h"

namespace kr {
namespace {

enum class Sex { Male, Female, Unknown };

Sex SexOf(char sex) {
  if (sex == 'M') return Sex::Male;
  if (sex == 'F') return Sex::Female;
  return Sex::Unknown;
}

// A word for a man, a woman, and anybody whose sex the source does not give.
using Words = std::array<const char*, 3>;

std::string Word(const Words& words, Sex sex) { return words[static_cast<size_t>(sex)]; }

bool Holds(const std::vector<int32_t>& people, int32_t rin) {
  return rin != 0 && std::find(people.begin(), people.end(), rin) != people.end();
}

std::vector<int32_t> ParentsOf(const FamilyTree& tree, int32_t rin) {
  std::vector<ChildFamily> families;
  tree.ChildFamilies(rin, families);
  std::vector<int32_t> parents;
  for (const ChildFamily& family : families) {
    for (int32_t parent : tree.Partners(family.family)) {
      if (parent != 0) parents.push_back(parent);
    }
  }
  return parents;
}

std::vector<int32_t> ChildFamiliesOf(const FamilyTree& tree, int32_t rin) {
  std::vector<ChildFamily> families;
  tree.ChildFamilies(rin, families);
  std::vector<int32_t> numbers;
  for (const ChildFamily& family : families) numbers.push_back(family.family);
  return numbers;
}

std::vector<int32_t> PartnersOf(const FamilyTree& tree, int32_t rin) {
  std::vector<PartnerFamily> families;
  tree.PartnerFamilies(rin, families);
  std::vector<int32_t> partners;
  for (const PartnerFamily& family : families) {
    if (family.partner != 0) partners.push_back(family.partner);
  }
  return partners;
}

bool AnyPartnerOf(const FamilyTree& tree, const std::vector<int32_t>& people, int32_t rin) {
  return std::any_of(people.begin(), people.end(),
                     [&](int32_t person) { return Holds(PartnersOf(tree, person), rin); });
}

std::string GivenName(const FamilyTree& tree, int32_t rin) {
  PersonFacts facts;
  tree.Describe(rin, facts);
  const std::string_view given = facts.names.given[0];
  return given.empty() ? DisplayName(facts.names) : std::string(given);
}

}  // namespace

std::string LinkWord(const FamilyTree& tree, int32_t from, int32_t to) {
  const Sex sex = SexOf(tree.Sex(to));
  const std::vector<int32_t> parents_of_from = ParentsOf(tree, from);
  const std::vector<int32_t> parents_of_to = ParentsOf(tree, to);
  if (Holds(parents_of_from, to)) return Word({"father", "mother", "parent"}, sex);
  if (Holds(parents_of_to, from)) return Word({"son", "daughter", "child"}, sex);
  if (Holds(PartnersOf(tree, from), to)) return Word({"husband", "wife", "spouse"}, sex);
  const std::vector<int32_t> families_of_to = ChildFamiliesOf(tree, to);
  for (int32_t family : ChildFamiliesOf(tree, from)) {
    if (Holds(families_of_to, family)) return Word({"brother", "sister", "sibling"}, sex);
  }
  for (int32_t parent : parents_of_from) {
    if (Holds(parents_of_to, parent)) {
      return Word({"half-brother", "half-sister", "half-sibling"}, sex);
    }
  }
  if (AnyPartnerOf(tree, parents_of_from, to)) {
    return Word({"stepfather", "stepmother", "step-parent"}, sex);
  }
  if (AnyPartnerOf(tree, parents_of_to, from)) {
    return Word({"stepson", "stepdaughter", "stepchild"}, sex);
  }
  for (int32_t parent : parents_of_to) {
    if (AnyPartnerOf(tree, parents_of_from, parent)) {
      return Word({"stepbrother", "stepsister", "step-sibling"}, sex);
    }
  }
  return "relative";
}

namespace {

// The words of the step from before to to, the step_number-th of its chain (from 1).
std::string StepWords(const FamilyTree& tree, char start_sex, size_t step_number, int32_t before,
                      int32_t to) {
  // "his" or "her" names the one before, unless it could be read as the starting
  // individual's; the given name says whose then.
  const Sex before_sex = SexOf(tree.Sex(before));
  std::string whose;
  if (step_number == 1 || (before_sex != SexOf(start_sex) && before_sex != Sex::Unknown)) {
    whose = Word({"his", "her", "their"}, before_sex);
  } else {
    whose = GivenName(tree, before) + "'s";
  }
  return whose + " " + LinkWord(tree, before, to);
}

}  // namespace

std::vector<ReachStep> ReachSteps(const FamilyTree& tree, int32_t rin) {
  const std::vector<int32_t> chain = ReachedChain(rin);
  std::vector<ReachStep> steps;
  if (chain.empty() || chain.back() > tree.PersonCount()) return steps;
  PersonFacts facts;
  tree.Describe(chain.front(), facts);
  const char start_sex = facts.sex;
  steps.push_back({chain.front(), GivenName(tree, chain.front()), DisplayName(facts.names)});
  for (size_t i = 1; i < chain.size(); ++i) {
    tree.Describe(chain[i], facts);
    steps.push_back({chain[i], StepWords(tree, start_sex, i, chain[i - 1], chain[i]),
                     DisplayName(facts.names)});
  }
  return steps;
}

ReachStep LastReachStep(const FamilyTree& tree, int32_t rin, int32_t& from) {
  from = 0;
  const std::vector<int32_t> chain = ReachedChain(rin);
  if (chain.size() < 2 || chain.back() > tree.PersonCount()) return {};
  from = chain[chain.size() - 2];
  PersonFacts facts;
  tree.Describe(rin, facts);
  return {rin, StepWords(tree, tree.Sex(chain.front()), chain.size() - 1, from, rin),
          DisplayName(facts.names)};
}

}  // namespace kr
