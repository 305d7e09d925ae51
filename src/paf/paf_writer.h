#pragma once
// Writes a complete PAF 2.1 database directory. Tests, tools, benchmarks and imports build their
// databases with it; nothing in the report path ever calls it. It writes host files directly,
// into a host directory, never through the DOS file layer (which refuses to write PAF files).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "paf/records.h"

namespace kr {

struct EventPlan {
  std::string date;  // as typed ("12 JAN 1850", "ABT 1850"); empty for no date
  std::array<std::string, 4> places;
};

struct PersonPlan {
  std::string surname, given1, given2, given3, title;
  char sex = 'M';
  EventPlan birth, christening, death, burial;
  std::string id_text;  // up to 10 characters
};

// Children in the order of their NextSibling chain. A child's ParentsMarriage is the first
// marriage that lists it; each person's own marriages chain in the order they appear here.
struct MarriagePlan {
  int32_t husband = 0;
  int32_t wife = 0;
  std::vector<int32_t> children;
};

// RIN n is individuals[n - 1]; marriage number m is marriages[m - 1].
struct PafDatabasePlan {
  std::vector<PersonPlan> individuals;
  std::vector<MarriagePlan> marriages;
  // When not empty, element n - 1 lists the marriages of RIN n's own chain in its order, each
  // linked through the next-marriage field of the side the person is on there; a marriage the
  // person is no spouse of is passed over. When empty, each person's chain holds every marriage
  // naming them, in the order of the marriages.
  std::vector<std::vector<int32_t>> own_marriages = {};
};

// The decoded records of a database before writing, element 0 unused, so that a test can damage
// links (loops, references past the end) between building and writing.
struct PafRecords {
  std::vector<IndividualRecord> individuals;
  std::vector<MarriageRecord> marriages;
  std::vector<NameRecord> names;
};

PafRecords BuildPafRecords(const PafDatabasePlan& plan);
// Creates or replaces INDIV2.DAT, MARR2.DAT and NAME2.DAT in host_directory; false on failure.
bool WritePafRecords(const std::string& host_directory, const PafRecords& records);

}  // namespace kr
