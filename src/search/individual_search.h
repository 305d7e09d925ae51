#pragma once
// Finding the starting individual when the RIN is not known: the user fills in the search form,
// presses F1, and the database is scanned from RIN 1 upwards for individuals that meet every
// criterion given, each one shown and offered in turn.
#include <cstdint>

#include "paf/paf_database.h"
#include "paf/records.h"

namespace kr {

// On return rin holds the RIN the user accepted, or -1 when the user gave up (F2 and "Y", or "N"
// to going on with the search). A scan that finds nobody, or nobody more, says so and gives the
// form back as it was filled in, to be refined or left with F2. record holds the individual
// read last. The database is reopened as the search starts and again as the scan
// starts, so that neither the names looked up nor the records scanned are those of files that
// have changed since.
void SearchIndividual(PafDatabase& database, int32_t& rin, int normal_fg, int normal_bg,
                      int message_fg, int message_bg, IndividualRecord& record);

}  // namespace kr
