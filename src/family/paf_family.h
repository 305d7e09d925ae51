#pragma once
// A PAF 2.1 database as a family tree, walked by the links its records hold: a man's marriages
// chain through HusbandNextMarriage, anybody else's through WifeNextMarriage; a child belongs to
// ParentsMarriage; the children of a marriage chain from FirstChild through NextSibling.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "paf/records.h"

namespace kr {

class PafFamily final : public FamilyTree {
 public:
  // The counts are those of the database's headers as the run took them: a reference is
  // followed only up to them, and never past 32767, the highest number a record can hold.
  PafFamily(const PafDatabase& database, int32_t individual_count, int32_t marriage_count);

  const PafDatabase& Database() const { return database_; }

  int32_t PersonCount() const override { return person_count_; }
  int32_t FamilyCount() const override { return family_count_; }
  TextCode Texts() const override { return TextCode::Cp437; }
  bool IsPresent(int32_t person) const override;
  char Sex(int32_t person) const override;
  void Describe(int32_t person, PersonFacts& facts) const override;
  std::string_view Identifier(int32_t person) const override;
  void PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const override;
  void LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const override;
  void ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const override;
  std::array<int32_t, 2> Partners(int32_t family) const override;
  void Children(int32_t family, std::vector<FamilyChild>& out) const override;

 private:
  // The links one chain has passed through. Real chains are a handful of links long, so a
  // short list is searched; a damaged chain long enough to make that slow moves to a hash set.
  struct ChainVisits {
    std::vector<int32_t> links;
    std::unordered_set<int32_t> many;
    void Start();
    // False when the chain has been at link before: it loops, and ends here.
    bool First(int32_t link);
  };

  bool IsPerson(int32_t rin) const { return rin >= 1 && rin <= person_count_; }
  bool IsFamily(int32_t number) const { return number >= 1 && number <= family_count_; }
  int32_t PersonOrNone(int32_t rin) const { return IsPerson(rin) ? rin : 0; }
  // From number on, through the next links of place; visits already holds what ends the chain.
  void FollowChain(int32_t number, int place, std::vector<PartnerFamily>& out) const;

  const PafDatabase& database_;
  int32_t person_count_;
  int32_t family_count_;
  mutable ChainVisits visits_;
  // The record Describe and Identifier read last: a listing asks for both of one person.
  mutable IndividualRecord record_;
  mutable int32_t record_rin_ = 0;
};

// The names of a record, as views into the database's name file.
PersonNames PafNames(const PafDatabase& database, const IndividualRecord& record);
void DescribeRecord(const PafDatabase& database, const IndividualRecord& record,
                    PersonFacts& facts);
// The identifier as the record holds it: up to a zero byte, without the blanks that fill the
// field.
std::string_view IdTextOf(const IndividualRecord& record);

}  // namespace kr
