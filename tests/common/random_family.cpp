/*
 * Builds a family tree from a seed and turns it into database records, sometimes with broken
 * links. Builder fills a plan one generation at a time: marrying the members of one generation
 * creates the people of the next. The finished plan becomes records, and only these are damaged,
 * so the plan itself stays consistent. All choices draw on one random engine, so adding, removing
 * or moving a single draw changes what a seed produces from there on.
 */
#include "common/random_family.h"

#include <algorithm>
#include <random>
#include <string>

namespace kr::test {
namespace {

// AddPerson does not check this limit itself; Spouse and Marry ask Full() before each person they
// add.
constexpr size_t kMostPeople = 80;

struct Dice {
  std::mt19937 engine;
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : engine() % n; }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    // The list must not be empty: Below(0) gives 0, and there would be no element 0 to return.
    return from[Below(static_cast<uint32_t>(from.size()))];
  }
};

// Names with the traps of a real tree: small letters in a surname, a letter above 127, a name
// of sixteen characters, a given name with a trailing blank, a title that is only blanks.
const std::vector<std::string> kSurnames = {"Smith",
                                            "Smithson",
                                            "o'Brien",
                                            "van Dyke",
                                            "MacDonald",
                                            "Ngata",
                                            "\x8e"
                                            "berg",
                                            "Ash",
                                            "Ashby",
                                            "Lee",
                                            "Le",
                                            "Wolfeschlegelste",
                                            "Zimmer",
                                            "Brown",
                                            ""};
const std::vector<std::string> kGivenNames = {
    "John", "Mary",  "Ann", "Ann ", "Anna", "Zo\x89",         "Bartholomewsmith",
    "Li",   "Peter", "Eve", "Jo",   "mary", "Christopherson", "Kai",
    "Ruth", "Sam"};
const std::vector<std::string> kTitles = {"Jr.", "Sr.", "III", "   ", "Dr", "Reverend Doctor"};
const std::vector<std::string> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string DateText(Dice& dice, int year) {
  switch (dice.Below(4)) {
    case 0:
      return "";
    case 1:
      return std::to_string(year);
    case 2:
      return "ABT " + std::to_string(year);
    default:
      // Days stop at 28, so that the date exists in every month, February included.
      return std::to_string(1 + dice.Below(28)) + " " + dice.Pick(kMonths) + " " +
             std::to_string(year);
  }
}

char RandomSex(Dice& dice) {
  // Out of 100 rolls, 45 give 'M', 45 'F', 4 'D', 3 'U', 2 a blank and 1 a small 'm'.
  const uint32_t roll = dice.Below(100);
  if (roll < 45) return 'M';
  if (roll < 90) return 'F';
  if (roll < 94) return 'D';
  if (roll < 97) return 'U';
  if (roll < 99) return ' ';
  return 'm';
}

struct Builder {
  Dice dice;
  PafDatabasePlan plan;
  std::vector<std::vector<int32_t>> generations;
  std::vector<int32_t> youngest_born;  // children of the last generation that has any
  size_t youngest_generation = 0;
  bool deep = false;  // many generations of small sibships rather than a few of large ones

  int32_t AddPerson(size_t generation, const std::string& surname, char sex) {
    PersonPlan person;
    person.surname = dice.Chance(90) ? surname : dice.Pick(kSurnames);
    person.given1 = dice.Chance(92) ? dice.Pick(kGivenNames) : "";
    if (dice.Chance(35)) person.given2 = dice.Pick(kGivenNames);
    if (dice.Chance(8)) person.given3 = dice.Pick(kGivenNames);
    if (dice.Chance(8)) person.title = dice.Pick(kTitles);
    person.sex = sex;
    // Generations lie 30 years apart with a spread of 20: generation 3 is born from 1690 to 1709.
    // DateText may still leave the date out.
    const int year = 1600 + 30 * static_cast<int>(generation) + static_cast<int>(dice.Below(20));
    person.birth.date = DateText(dice, year);
    if (dice.Chance(30)) person.christening.date = DateText(dice, year);
    if (dice.Chance(50)) person.death.date = DateText(dice, year + 60);
    if (dice.Chance(30)) person.burial.date = DateText(dice, year + 61);
    plan.individuals.push_back(person);
    // Taken after the push, so RINs count from 1 and a person stands at individuals[rin - 1]. This
    // leaves 0 free to mean nobody.
    const auto rin = static_cast<int32_t>(plan.individuals.size());
    generations[generation].push_back(rin);
    return rin;
  }

  bool Full() const { return plan.individuals.size() >= kMostPeople; }

  // Gives the RIN of a partner, or 0 for a marriage with one side missing. One roll in ten gives
  // 0, two in ten look within the same generation, where a sibling or someone already married may
  // come up, and the rest add a new person. Drawing the person himself also falls through to a new
  // one.
  int32_t Spouse(size_t generation, int32_t person) {
    const uint32_t roll = dice.Below(100);
    if (roll < 10) return 0;
    if (roll < 30) {
      const int32_t other = dice.Pick(generations[generation]);
      if (other != person) return other;
    }
    if (Full()) return 0;
    const char sex = plan.individuals[person - 1].sex == 'F' ? 'M' : 'F';
    return AddPerson(generation, dice.Pick(kSurnames), dice.Chance(5) ? RandomSex(dice) : sex);
  }

  void Marriages(size_t generation) {
    // A copy, because Spouse appends newcomers to this same generation during the loop, which
    // could invalidate its iterators. Newcomers therefore get no turn of their own here.
    std::vector<int32_t> members = generations[generation];
    std::shuffle(members.begin(), members.end(), dice.engine);
    for (int32_t person : members) {
      const uint32_t roll = dice.Below(100);
      // 25% marry not at all, 53% once, 16% twice and 6% three times.
      const int count = roll < 25 ? 0 : roll < 78 ? 1 : roll < 94 ? 2 : 3;
      for (int m = 0; m < count; ++m) Marry(generation, person, 0);
    }
    // Every generation leads on to the next, so that the ancestries run deep.
    if (generation + 1 < generations.size() && generations[generation + 1].empty() && !Full()) {
      // members cannot be empty here: each generation ends with the next one populated or the tree
      // full, and a full tree never gets this far.
      Marry(generation, dice.Pick(members), 1);
    }
  }

  uint32_t ChildCount() {
    const uint32_t roll = dice.Below(100);
    if (roll < 20) return 0;
    if (roll < 94) return deep ? 1 + dice.Below(2) : 1 + dice.Below(4);
    // The remaining 6% are the wide sibships, of 6 to 12 children.
    return 6 + dice.Below(7);
  }

  void Marry(size_t generation, int32_t person, uint32_t fewest_children) {
    const int32_t spouse = Spouse(generation, person);
    const char sex = plan.individuals[person - 1].sex;
    // Anyone who is neither 'M' nor 'F' takes either side by a coin toss. The swap below then puts
    // a few people on the side that does not match their sex.
    bool person_is_husband = sex == 'M' || (sex != 'F' && dice.Chance(50));
    if (dice.Chance(3)) person_is_husband = !person_is_husband;
    MarriagePlan marriage;
    marriage.husband = person_is_husband ? person : spouse;
    marriage.wife = person_is_husband ? spouse : person;
    if (generation + 1 < generations.size()) {
      const uint32_t children = std::max(fewest_children, ChildCount());
      // Children take the husband's surname, or that of the person being married when the husband
      // is 0.
      const std::string surname =
          plan.individuals[marriage.husband > 0 ? marriage.husband - 1 : person - 1].surname;
      // The limit outranks fewest_children: a full tree cuts the family short.
      for (uint32_t c = 0; c < children && !Full(); ++c) {
        marriage.children.push_back(AddPerson(generation + 1, surname, RandomSex(dice)));
        // The first child of a deeper generation discards the list of the one before. Spouses who
        // marry in are not entered in it.
        if (generation + 1 > youngest_generation) youngest_born.clear();
        youngest_generation = std::max(youngest_generation, generation + 1);
        youngest_born.push_back(marriage.children.back());
      }
    }
    // A child entered under two marriages, as happens when a family is typed in twice.
    if (dice.Chance(6) && !plan.marriages.empty()) {
      // This reference points into plan.marriages and must not be used after the push_back below,
      // which may move the elements.
      const MarriagePlan& earlier = dice.Pick(plan.marriages);
      if (!earlier.children.empty()) marriage.children.push_back(dice.Pick(earlier.children));
    }
    plan.marriages.push_back(marriage);
  }
};

// The links a damaged database can hold: chains that loop, chains that run into another family,
// references past the end of a file or below 1.
void Damage(Dice& dice, PafRecords& records) {
  // Element 0 is not counted, since records are indexed directly by number: 51 elements mean
  // people 1 to 50.
  const auto people = static_cast<int32_t>(records.individuals.size()) - 1;
  const auto marriages = static_cast<int32_t>(records.marriages.size()) - 1;
  if (marriages < 1) return;
  const int acts = 1 + static_cast<int>(dice.Below(3));
  for (int act = 0; act < acts; ++act) {
    const auto rin = static_cast<int32_t>(1 + dice.Below(people));
    const auto m = static_cast<int32_t>(1 + dice.Below(marriages));
    IndividualRecord& person = records.individuals[rin];
    MarriageRecord& marriage = records.marriages[m];
    switch (dice.Below(8)) {
      case 0: {  // the last child leads back into the chain
        int32_t child = marriage.FirstChild;
        if (child == 0) break;
        while (records.individuals[child].NextSibling != 0)
          child = records.individuals[child].NextSibling;
        records.individuals[child].NextSibling = marriage.FirstChild;
        break;
      }
      case 1: {  // the last marriage of a man leads back to his first
        int32_t at = person.FirstMarriage;
        if (at == 0 || person.Sex != 'M') break;
        for (int guard = 0; records.marriages[at].HusbandNextMarriage != 0 && guard < 100;
             ++guard) {
          at = records.marriages[at].HusbandNextMarriage;
        }
        records.marriages[at].HusbandNextMarriage = person.FirstMarriage;
        break;
      }
      case 2:
        // A loop of one: the marriage names itself as the wife's next.
        marriage.WifeNextMarriage = m;
        break;
      case 3:
        // With 50 people this gives 51 to 55, all past the end, or -1.
        person.NextSibling =
            dice.Chance(50) ? people + 1 + static_cast<int32_t>(dice.Below(5)) : -1;
        break;
      case 4:
        // Either past the end or a marriage drawn at random, which need not list this person among
        // its children.
        person.ParentsMarriage = dice.Chance(50) ? marriages + 2 : m;
        break;
      case 5:
        marriage.FirstChild = dice.Chance(50) ? people + 4 : rin;
        break;
      case 6:
        if (dice.Chance(50)) {
          marriage.Husband = dice.Chance(50) ? -3 : people + 9;
        } else {
          marriage.Wife = 0;
        }
        break;
      default:
        marriage.HusbandNextMarriage = dice.Chance(50) ? marriages + 1 : m;
        break;
    }
  }
}

}  // namespace

RandomFamily MakeRandomFamily(uint32_t seed) {
  Builder builder;
  builder.dice.engine.seed(seed);
  Dice& dice = builder.dice;
  builder.deep = dice.Chance(50);
  // Deep trees have 7 to 10 generations from 2 founders, the others 4 to 6 generations from 2 to 5
  // founders.
  builder.generations.resize(builder.deep ? 7 + dice.Below(4) : 4 + dice.Below(3));
  const uint32_t founders = builder.deep ? 2 : 2 + dice.Below(4);
  for (uint32_t f = 0; f < founders; ++f) {
    builder.AddPerson(0, dice.Pick(kSurnames), f % 2 == 0 ? 'M' : 'F');
  }
  // The order matters: the members of generation g are the children and spouses that earlier steps
  // added.
  for (size_t g = 0; g < builder.generations.size(); ++g) builder.Marriages(g);

  RandomFamily family;
  family.records = BuildPafRecords(builder.plan);
  if (dice.Chance(30)) Damage(dice, family.records);
  family.starting_rins.push_back(builder.generations.front().front());
  if (!builder.youngest_born.empty())
    family.starting_rins.push_back(dice.Pick(builder.youngest_born));
  const auto people = static_cast<uint32_t>(builder.plan.individuals.size());
  for (int pick = 0; pick < 3; ++pick) {
    // Counted from the plan, so each pick is an existing RIN even after damage; the list may hold
    // the same one twice.
    family.starting_rins.push_back(static_cast<int32_t>(1 + dice.Below(people)));
  }
  return family;
}

}  // namespace kr::test
