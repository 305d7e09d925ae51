#include "common/generated_population.h"

#include <string>
#include <vector>

namespace kr {
namespace {

// A small fixed generator, so every machine builds the same population.
struct Random {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
};

const char* const kSurnames[] = {"Abbott", "Baker", "Carter", "Dawson", "Ellis", "Fisher",
                                 "Garner", "Hughes", "Ingram", "Jarvis", "Keller", "Lawson"};
const char* const kGiven[] = {"Ann", "Ben", "Cora", "Dan", "Eve", "Finn", "Gwen", "Hal",
                              "Iris", "Jack", "Kate", "Liam", "Mia", "Ned", "Olga", "Pat"};

const char* const kTowns[] = {"Leeds", "York", "Hull", "Bath", "Ely", "Wells", "Ripon", "Truro"};
const char* const kCounties[] = {"Yorkshire", "Somerset", "Cambridgeshire", "Cornwall"};

}  // namespace

// Every couple has two to six children, the children marry across families, some marry again
// (half-siblings, step-relatives), and spouses from outside join.
GeneratedPopulation MakePopulation(int size) {
  Random random{20261223};
  GeneratedPopulation population;
  auto& people = population.plan.individuals;
  auto& marriages = population.plan.marriages;
  auto add_person = [&](char sex, int32_t family) -> int32_t {
    PersonPlan person;
    person.sex = sex;
    person.surname = kSurnames[family % 12];
    person.given1 = kGiven[random.Next() % 16];
    person.birth.date = std::to_string(1600 + static_cast<int>(people.size() % 400));
    people.push_back(person);
    return static_cast<int32_t>(people.size());
  };
  std::vector<int32_t> couples;
  for (int f = 0; f < 24 && static_cast<int>(people.size()) + 2 <= size; ++f) {
    int32_t husband = add_person('M', f);
    int32_t wife = add_person('F', f + 5);
    marriages.push_back({husband, wife, {}});
    couples.push_back(static_cast<int32_t>(marriages.size()));
  }
  std::vector<int32_t> previous_generation;
  while (static_cast<int>(people.size()) < size && !couples.empty()) {
    std::vector<int32_t> men, women;
    for (int32_t m : couples) {
      int children = random.Between(2, 6);
      for (int c = 0; c < children && static_cast<int>(people.size()) < size; ++c) {
        char sex = random.Next() % 2 ? 'M' : 'F';
        int32_t child = add_person(sex, m);
        marriages[m - 1].children.push_back(child);
        (sex == 'M' ? men : women).push_back(child);
      }
    }
    if (!men.empty()) previous_generation = men;
    couples.clear();
    for (size_t i = 0; i < men.size() && static_cast<int>(people.size()) < size; ++i) {
      // Partners from another family: women are taken in a shifted order.
      int32_t wife = i < women.size() ? women[(i * 7 + 3) % women.size()] : add_person('F', 11);
      marriages.push_back({men[i], wife, {}});
      couples.push_back(static_cast<int32_t>(marriages.size()));
      if (random.Next() % 10 == 0 && static_cast<int>(people.size()) < size) {
        marriages.push_back({men[i], add_person('F', static_cast<int32_t>(i)), {}});
        couples.push_back(static_cast<int32_t>(marriages.size()));
      }
    }
  }
  population.well_connected = previous_generation.empty() ? 1 : previous_generation[0];
  return population;
}

void AddDatesAndPlaces(PafDatabasePlan& plan) {
  int n = 0;
  for (PersonPlan& person : plan.individuals) {
    const std::string year = person.birth.date;
    person.birth = {"ABT " + std::to_string(1 + n % 28) + " MAR " + year,
                    {kTowns[n % 8], kCounties[n % 4], "England", ""}};
    person.death = {std::to_string(1 + n % 28) + " NOV " + std::to_string(std::stoi(year) + 60),
                    {kTowns[(n + 3) % 8], kCounties[(n + 1) % 4], "England", ""}};
    ++n;
  }
}

}  // namespace kr
