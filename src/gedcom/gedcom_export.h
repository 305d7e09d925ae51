#pragma once
// A PAF database as GEDCOM 5.5.1 in UTF-8, for the genealogy programs of today. The database is
// only read. A damaged one gives what can be written: a chain ends where it loops or leaves the
// file, a reference to nothing is left out, and each such case is listed.
#include <cstdint>
#include <string>
#include <vector>

#include "paf/paf_database.h"

namespace kr {

struct GedcomExport {
  std::string text;
  int32_t individuals = 0;      // INDI records written
  int32_t families = 0;         // FAM records written
  int32_t deleted_records = 0;  // left out, as a deleted record is no one
  // One line per thing of the database that the text does not hold as it is, "RIN 12: ..." or
  // "marriage 3: ...".
  std::vector<std::string> left_out;
};

GedcomExport ExportGedcom(const PafDatabase& database);

}  // namespace kr
