#include "kinship/family_links.h"

#include <algorithm>
#include <unordered_set>

#include "paf/database_readers.h"
#include "paf/records.h"

namespace kr {
namespace {

constexpr int32_t kHighestStoredRin = 32767;

}  // namespace

FamilyLinks::FamilyLinks(const PafDatabase& database, const RunSettings& settings)
    : database_(database),
      highest_rin_(std::clamp<int32_t>(settings.IndividualCount, 0, kHighestStoredRin)),
      marriage_count_(std::clamp<int32_t>(settings.MarriageCount, 0, kHighestStoredRin)),
      people_(static_cast<size_t>(highest_rin_) + 1),
      marriages_(static_cast<size_t>(marriage_count_) + 1) {}

FamilyLinks::Person& FamilyLinks::Load(int32_t rin) {
  Person& person = people_[static_cast<size_t>(rin)];
  if (!person.loaded) {
    IndividualRecord record;
    ReadIndividual(database_, rin, record);
    person.loaded = true;
    person.present = !IsDeleted(record);
    person.sex = record.Sex;
    person.parents_marriage = IsMarriage(record.ParentsMarriage) ? record.ParentsMarriage : 0;
    person.first_marriage = IsMarriage(record.FirstMarriage) ? record.FirstMarriage : 0;
  }
  return person;
}

FamilyLinks::Marriage& FamilyLinks::LoadMarriage(int32_t number) {
  Marriage& marriage = marriages_[static_cast<size_t>(number)];
  if (!marriage.loaded) {
    const MarriageRecord record = ReadMarriage(database_, number);
    marriage.loaded = true;
    marriage.husband = record.Husband;
    marriage.wife = record.Wife;
    marriage.husband_next = record.HusbandNextMarriage;
    marriage.wife_next = record.WifeNextMarriage;
  }
  return marriage;
}

bool FamilyLinks::IsPerson(int32_t rin) {
  return rin >= 1 && rin <= highest_rin_ && Load(rin).present;
}

char FamilyLinks::Sex(int32_t rin) { return IsPerson(rin) ? Load(rin).sex : ' '; }

int32_t FamilyLinks::ParentsMarriage(int32_t rin) {
  return IsPerson(rin) ? Load(rin).parents_marriage : 0;
}

int32_t FamilyLinks::Husband(int32_t marriage) {
  if (!IsMarriage(marriage)) return 0;
  const int32_t husband = LoadMarriage(marriage).husband;
  return IsPerson(husband) ? husband : 0;
}

int32_t FamilyLinks::Wife(int32_t marriage) {
  if (!IsMarriage(marriage)) return 0;
  const int32_t wife = LoadMarriage(marriage).wife;
  return IsPerson(wife) ? wife : 0;
}

std::vector<int32_t> FamilyLinks::Parents(int32_t rin) {
  std::vector<int32_t> parents;
  const int32_t marriage = ParentsMarriage(rin);
  if (marriage == 0) return parents;
  if (const int32_t father = Husband(marriage); father != 0) parents.push_back(father);
  const int32_t mother = Wife(marriage);
  if (mother != 0 && (parents.empty() || mother != parents[0])) parents.push_back(mother);
  return parents;
}

std::vector<SpouseLink> FamilyLinks::Spouses(int32_t rin) {
  std::vector<SpouseLink> spouses;
  if (!IsPerson(rin)) return spouses;
  // As in the report, a man's marriages chain through the husband's links, anybody else's
  // through the wife's.
  const bool is_man = Load(rin).sex == 'M';
  std::unordered_set<int32_t> visited;
  for (int32_t number = Load(rin).first_marriage;
       IsMarriage(number) && visited.insert(number).second;) {
    const Marriage& marriage = LoadMarriage(number);
    const int32_t spouse = is_man ? marriage.wife : marriage.husband;
    if (IsPerson(spouse) && spouse != rin) spouses.push_back({spouse, number});
    number = is_man ? marriage.husband_next : marriage.wife_next;
  }
  return spouses;
}

}  // namespace kr
