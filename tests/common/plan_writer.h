#pragma once
// A database written from its plan in one step, as fixtures and benchmarks make theirs.
#include <string>

#include "paf/paf_writer.h"

namespace kr {

// Creates or replaces INDIV2.DAT, MARR2.DAT and NAME2.DAT in host_directory; false on failure.
inline bool WritePafDatabase(const std::string& host_directory, const PafDatabasePlan& plan) {
  return WritePafRecords(host_directory, BuildPafRecords(plan));
}

}  // namespace kr
