#pragma once
// The parent and marriage links of a database, read once per person as the relation search
// asks for them. Only links the report would follow count: a RIN from 1 to IndividualCount (and
// at most 32767), a marriage number from 1 to MarriageCount, and never a deleted record.
#include <cstdint>
#include <vector>

#include "paf/paf_database.h"
#include "report/run_settings.h"

namespace kr {

struct SpouseLink {
  int32_t spouse = 0;
  int32_t marriage = 0;
};

class FamilyLinks {
 public:
  FamilyLinks(const PafDatabase& database, const RunSettings& settings);

  int32_t HighestRin() const { return highest_rin_; }
  bool IsPerson(int32_t rin);  // a valid RIN of a record that is not deleted
  char Sex(int32_t rin);
  // The marriage a person is a child of, 0 for none; its husband and wife are the parents.
  int32_t ParentsMarriage(int32_t rin);
  int32_t Husband(int32_t marriage);
  int32_t Wife(int32_t marriage);
  // Father first, then mother; one entry for a parent named as both.
  std::vector<int32_t> Parents(int32_t rin);
  // The person's marriages in the order of their chain, as the report walks them (a chain that
  // comes back to a marriage ends there); marriages whose spouse is missing are left out.
  std::vector<SpouseLink> Spouses(int32_t rin);

 private:
  struct Person {
    bool loaded = false;
    bool present = false;
    char sex = ' ';
    int32_t parents_marriage = 0;
    int32_t first_marriage = 0;
  };
  struct Marriage {
    bool loaded = false;
    int32_t husband = 0;
    int32_t wife = 0;
    int32_t husband_next = 0;
    int32_t wife_next = 0;
  };
  Person& Load(int32_t rin);
  Marriage& LoadMarriage(int32_t marriage);
  bool IsMarriage(int32_t marriage) const { return marriage >= 1 && marriage <= marriage_count_; }

  const PafDatabase& database_;
  int32_t highest_rin_;
  int32_t marriage_count_;
  std::vector<Person> people_;
  std::vector<Marriage> marriages_;
};

}  // namespace kr
