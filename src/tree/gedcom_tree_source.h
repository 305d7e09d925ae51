#pragma once
// A GEDCOM tree as the family the report walk, the relation calculator and the writers see:
// people and families numbered from 1 in file order, both partners of a family walking it as
// their own whatever their sex, a child belonging to every family that lists it, the birth
// family first. A number the tree's tables hold that is no person or family is left out, or
// given as 0 for a partner, as the family interface asks of every source.
#include "family/family_tree.h"
#include "tree/gedcom_tree.h"

namespace kr {

class GedcomTreeSource final : public FamilyTree {
 public:
  explicit GedcomTreeSource(GedcomTree tree) : tree_(std::move(tree)) {}

  const GedcomTree& Tree() const { return tree_; }

  int32_t PersonCount() const override { return tree_.PersonCount(); }
  int32_t FamilyCount() const override { return tree_.FamilyCount(); }
  TextCode Texts() const override { return TextCode::Utf8; }
  // False for a place an exported database's RINs left free.
  bool IsPresent(int32_t person) const override {
    return tree_.IsPerson(person - 1) && !tree_.Person(person - 1).absent;
  }
  char Sex(int32_t person) const override;
  void Describe(int32_t person, PersonFacts& facts) const override;
  // The xref without its @ signs; the REFN of a file whose xrefs are RINs.
  std::string_view Identifier(int32_t person) const override;
  void PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const override;
  void LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const override;
  void ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const override;
  std::array<int32_t, 2> Partners(int32_t family) const override;
  void Children(int32_t family, std::vector<FamilyChild>& out) const override;
  // Letters beyond ASCII as their Latin letters (gedcom/latin_key.h).
  std::string IndexKey(std::string_view line) const override;
  // Spelt as the import spells what code page 437 lacks (gedcom/cp437_text.h).
  std::string InCodePage437(std::string_view line) const override;

 private:
  // From 1, or 0 for a position that is no person.
  int32_t Number(int32_t person) const;
  // The family with person's partner in it, unless the number is no family.
  void AppendPartnerFamily(int32_t family, int32_t person, std::vector<PartnerFamily>& out) const;

  GedcomTree tree_;
};

// The names of a person as a listing shows them: the first two given names, the rest of them
// together as the third, the surname, and the suffix (else the name's prefix, else the title).
// A prefix that the name also writes before the given names is not a given name.
PersonNames GedcomNames(const GedcomTree& tree, const TreePerson& person);
// The year a listing shows for a date: that of a date read, of the first date of a range or
// period; 0 for a phrase, a text that reads as no date, or a year before the common era.
int32_t ListedYear(const TreeDate& date);

}  // namespace kr
