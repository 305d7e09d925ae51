#include "family/paf_family.h"

#include <algorithm>

#include "family/person_names.h"
#include "paf/database_readers.h"
#include "paf/date_fields.h"

namespace kr {
namespace {

constexpr int32_t kHighestStoredNumber = 32767;
constexpr size_t kShortChain = 32;

int32_t FirstYear(const DateField& first, const DateField& second) {
  const int year = DateYear(first);
  return year != 0 ? year : DateYear(second);
}

}  // namespace

void PafFamily::ChainVisits::Start() {
  links.clear();
  many.clear();
}

bool PafFamily::ChainVisits::First(int32_t link) {
  if (many.empty()) {
    if (std::find(links.begin(), links.end(), link) != links.end()) return false;
    if (links.size() < kShortChain) {
      links.push_back(link);
      return true;
    }
    many.insert(links.begin(), links.end());
  }
  return many.insert(link).second;
}

PafFamily::PafFamily(const PafDatabase& database, int32_t individual_count, int32_t marriage_count)
    : database_(database),
      person_count_(std::clamp<int32_t>(individual_count, 0, kHighestStoredNumber)),
      family_count_(std::clamp<int32_t>(marriage_count, 0, kHighestStoredNumber)) {}

bool PafFamily::IsPresent(int32_t person) const {
  return IsPerson(person) && ReadIndividualLinks(database_, person).Sex != 'D';
}

char PafFamily::Sex(int32_t person) const { return ReadIndividualLinks(database_, person).Sex; }

void PafFamily::Describe(int32_t person, PersonFacts& facts) const {
  if (record_rin_ != person || person == 0) {
    ReadIndividual(database_, person, record_);
    record_rin_ = person;
  }
  DescribeRecord(database_, record_, facts);
}

std::string_view PafFamily::Identifier(int32_t person) const {
  if (record_rin_ != person || person == 0) {
    ReadIndividual(database_, person, record_);
    record_rin_ = person;
  }
  return IdTextOf(record_);
}

void PafFamily::FollowChain(int32_t number, int place, std::vector<PartnerFamily>& out) const {
  while (IsFamily(number) && visits_.First(number)) {
    const MarriageRecord marriage = ReadMarriage(database_, number);
    const bool first_place = place == kFirstPartner;
    out.push_back({number, PersonOrNone(first_place ? marriage.Wife : marriage.Husband)});
    number = first_place ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
  }
}

void PafFamily::PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const {
  out.clear();
  if (!IsPerson(person)) return;
  const IndividualLinks links = ReadIndividualLinks(database_, person);
  visits_.Start();
  FollowChain(links.FirstMarriage, links.Sex == 'M' ? kFirstPartner : kSecondPartner, out);
}

void PafFamily::LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const {
  out.clear();
  if (!IsFamily(family)) return;
  const MarriageRecord marriage = ReadMarriage(database_, family);
  visits_.Start();
  // The family itself counts as visited, so a chain leading back to it ends there.
  visits_.First(family);
  FollowChain(place == kFirstPartner ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage,
              place, out);
}

void PafFamily::ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const {
  out.clear();
  if (!IsPerson(person)) return;
  const int32_t parents = ReadIndividualLinks(database_, person).ParentsMarriage;
  if (IsFamily(parents)) out.push_back({parents, Pedigree::Birth});
}

std::array<int32_t, 2> PafFamily::Partners(int32_t family) const {
  if (!IsFamily(family)) return {0, 0};
  const MarriageRecord marriage = ReadMarriage(database_, family);
  return {PersonOrNone(marriage.Husband), PersonOrNone(marriage.Wife)};
}

void PafFamily::Children(int32_t family, std::vector<FamilyChild>& out) const {
  out.clear();
  if (!IsFamily(family)) return;
  visits_.Start();
  for (int32_t child = ReadMarriage(database_, family).FirstChild;
       IsPerson(child) && visits_.First(child);
       child = ReadIndividualLinks(database_, child).NextSibling) {
    out.push_back({child, Pedigree::Birth});
  }
}

PersonNames PafNames(const PafDatabase& database, const IndividualRecord& record) {
  return {{HeldNameText(database, record.Given1), HeldNameText(database, record.Given2),
           HeldNameText(database, record.Given3)},
          HeldNameText(database, record.Surname),
          HeldNameText(database, record.Title)};
}

void DescribeRecord(const PafDatabase& database, const IndividualRecord& record,
                    PersonFacts& facts) {
  facts.sex = record.Sex;
  facts.names = PafNames(database, record);
  facts.birth_year = FirstYear(record.BirthDate, record.ChristeningDate);
  facts.death_year = FirstYear(record.DeathDate, record.BurialDate);
}

std::string_view IdTextOf(const IndividualRecord& record) {
  std::string_view text(record.IdText.data(), record.IdText.size());
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace kr
