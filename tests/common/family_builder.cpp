#include "common/family_builder.h"

namespace kr {

int32_t FamilyBuilder::Person(std::string given1, std::string surname, char sex, std::string birth,
                              std::string death) {
  PersonPlan person;
  person.given1 = std::move(given1);
  person.surname = std::move(surname);
  person.sex = sex;
  person.birth.date = std::move(birth);
  person.death.date = std::move(death);
  plan_.individuals.push_back(std::move(person));
  return static_cast<int32_t>(plan_.individuals.size());
}

int32_t FamilyBuilder::Marry(int32_t husband, int32_t wife, std::vector<int32_t> children) {
  plan_.marriages.push_back(MarriagePlan{husband, wife, std::move(children)});
  return static_cast<int32_t>(plan_.marriages.size());
}

}  // namespace kr
