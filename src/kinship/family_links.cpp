#include "kinship/family_links.h"

namespace kr {

FamilyLinks::FamilyLinks(const FamilyTree& tree) : tree_(tree) {}

FamilyLinks::~FamilyLinks() = default;

bool FamilyLinks::IsPerson(int32_t rin) const {
  return rin >= 1 && rin <= tree_.PersonCount() && tree_.IsPresent(rin);
}

char FamilyLinks::Sex(int32_t rin) const { return IsPerson(rin) ? tree_.Sex(rin) : ' '; }

int32_t FamilyLinks::ParentsMarriage(int32_t rin) const {
  if (!IsPerson(rin)) return 0;
  tree_.ChildFamilies(rin, child_families_);
  for (const ChildFamily& family : child_families_) {
    if (family.pedigree == Pedigree::Birth) return family.family;
  }
  return 0;
}

int32_t FamilyLinks::Husband(int32_t marriage) const {
  return PersonOrNone(tree_.Partners(marriage)[kFirstPartner]);
}

int32_t FamilyLinks::Wife(int32_t marriage) const {
  return PersonOrNone(tree_.Partners(marriage)[kSecondPartner]);
}

std::vector<int32_t> FamilyLinks::Parents(int32_t rin) const {
  std::vector<int32_t> parents;
  const int32_t marriage = ParentsMarriage(rin);
  if (marriage == 0) return parents;
  if (const int32_t father = Husband(marriage); father != 0) parents.push_back(father);
  const int32_t mother = Wife(marriage);
  if (mother != 0 && (parents.empty() || mother != parents[0])) parents.push_back(mother);
  return parents;
}

std::vector<SpouseLink> FamilyLinks::Spouses(int32_t rin) const {
  std::vector<SpouseLink> spouses;
  if (!IsPerson(rin)) return spouses;
  tree_.PartnerFamilies(rin, partner_families_);
  for (const PartnerFamily& family : partner_families_) {
    if (IsPerson(family.partner) && family.partner != rin) {
      spouses.push_back({family.partner, family.family});
    }
  }
  return spouses;
}

}  // namespace kr
