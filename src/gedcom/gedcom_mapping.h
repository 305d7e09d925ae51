#pragma once
// GEDCOM individuals and families as the plan of a PAF database: RINs in the order of the INDI
// records, marriage numbers in the order of the FAM records, every text in code page 437.
#include "gedcom/gedcom_records.h"
#include "gedcom/import_log.h"
#include "paf/paf_writer.h"

namespace kr {

PafDatabasePlan MapGedcomRecords(const GedcomRecords& records, ImportLog& log);

}  // namespace kr
