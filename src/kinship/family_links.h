#pragma once
// The parent and marriage links of a family tree as the relation search follows them: only
// people the tree holds and does not hold as deleted, and parents by birth alone.
#include <cstdint>
#include <vector>

#include "family/family_tree.h"

namespace kr {

struct SpouseLink {
  int32_t spouse = 0;
  int32_t marriage = 0;
};

class FamilyLinks {
 public:
  explicit FamilyLinks(const FamilyTree& tree);
  ~FamilyLinks();

  const FamilyTree& Tree() const { return tree_; }
  int32_t HighestRin() const { return tree_.PersonCount(); }
  bool IsPerson(int32_t rin) const;  // a person of the tree who is not deleted
  char Sex(int32_t rin) const;
  // The birth family of a person, 0 for none; its partners are the parents.
  int32_t ParentsMarriage(int32_t rin) const;
  int32_t Husband(int32_t marriage) const;
  int32_t Wife(int32_t marriage) const;
  // Father first, then mother; one entry for a parent named as both.
  std::vector<int32_t> Parents(int32_t rin) const;
  // The person's marriages in the order of their chain, as the report walks them (a chain that
  // comes back to a marriage ends there); marriages whose spouse is missing are left out.
  std::vector<SpouseLink> Spouses(int32_t rin) const;

 private:
  int32_t PersonOrNone(int32_t rin) const { return IsPerson(rin) ? rin : 0; }

  const FamilyTree& tree_;
  mutable std::vector<ChildFamily> child_families_;
  mutable std::vector<PartnerFamily> partner_families_;
};

}  // namespace kr
