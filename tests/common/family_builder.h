#pragma once
// A short way to describe a family for fixtures, tools and benchmarks:
//   FamilyBuilder family;
//   int32_t john = family.Person("John", "Smith", 'M', "1820", "1890");
//   int32_t mary = family.Person("Mary", "Jones", 'F');
//   family.Marry(john, mary, {family.Person("Ann", "Smith", 'F')});
//   family.Write(dir);
#include <cstdint>
#include <string>
#include <vector>

#include "common/plan_writer.h"
#include "paf/paf_writer.h"

namespace kr {

class FamilyBuilder {
 public:
  // Returns the new RIN. birth and death are date texts, empty for none.
  int32_t Person(std::string given1, std::string surname, char sex, std::string birth = {},
                 std::string death = {});
  // Returns the new marriage number; 0 stands for a missing husband or wife.
  int32_t Marry(int32_t husband, int32_t wife, std::vector<int32_t> children = {});
  PersonPlan& person(int32_t rin) { return plan_.individuals.at(rin - 1); }
  MarriagePlan& marriage(int32_t number) { return plan_.marriages.at(number - 1); }
  const PafDatabasePlan& plan() const { return plan_; }
  PafRecords Records() const { return BuildPafRecords(plan_); }
  bool Write(const std::string& host_directory) const {
    return WritePafDatabase(host_directory, plan_);
  }

 private:
  PafDatabasePlan plan_;
};

}  // namespace kr
