#pragma once
// A GEDCOM tree as the family the report walk, the relation calculator and the writers see:
// people and families numbered from 1 in file order, both partners of a family walking it as
// their own whatever their sex, a child belonging to every family that lists it, the birth
// family first.
#include "family/family_tree.h"
#include "tree/gedcom_tree.h"

namespace kr {

class GedcomTreeSource final : public FamilyTree {
 public:
  // exported: the file comes from this program's export (its HEAD's SOUR), whose xrefs
  // @I<RIN>@ give the RINs of the database it was made of, as the import takes them back; the
  // RINs between them are held by nobody (IsPresent is false).
  explicit GedcomTreeSource(GedcomTree tree, bool exported = false);

  const GedcomTree& Tree() const { return tree_; }

  int32_t PersonCount() const override;
  int32_t FamilyCount() const override { return tree_.FamilyCount(); }
  TextCode Texts() const override { return TextCode::Utf8; }
  bool IsPresent(int32_t person) const override { return IndexOf(person) != kNoPerson; }
  char Sex(int32_t person) const override;
  void Describe(int32_t person, PersonFacts& facts) const override;
  // The xref without its @ signs.
  std::string_view Identifier(int32_t person) const override;
  void PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const override;
  void LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const override;
  void ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const override;
  std::array<int32_t, 2> Partners(int32_t family) const override;
  void Children(int32_t family, std::vector<FamilyChild>& out) const override;
  // Letters beyond ASCII as their Latin letters (gedcom/latin_key.h).
  std::string IndexKey(std::string_view line) const override;

 private:
  // The model's index of a RIN, kNoPerson for none; the RIN of an index, 0 for kNoPerson.
  int32_t IndexOf(int32_t rin) const;
  int32_t RinOf(int32_t index) const;

  GedcomTree tree_;
  // Empty unless exported RINs leave gaps: then element RIN is the index of the person, or
  // kNoPerson, and rin_of_index_ the way back.
  std::vector<int32_t> index_of_rin_;
  std::vector<int32_t> rin_of_index_;
};

// Whether the HEAD of a GEDCOM file's bytes names this program's export as its SOUR.
bool WrittenByTheExport(std::string_view bytes);

// The names of a person as a listing shows them: the first two given names, the rest of them
// together as the third, the surname, and the suffix (else the name's prefix, else the title).
// A prefix that the name also writes before the given names is not a given name.
PersonNames GedcomNames(const GedcomTree& tree, const TreePerson& person);
// The year a listing shows for a date: that of a date read, of the first date of a range or
// period; 0 for a phrase, a text that reads as no date, or a year before the common era.
int32_t ListedYear(const TreeDate& date);

}  // namespace kr
