#pragma once
// Reports for a whole file of RINs, back to back, and the common close of every report begun
// from the starting-individual menu.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_database.h"
#include "paf/records.h"
#include "report/index_of_names.h"
#include "report/run_settings.h"
#include "support/support_block.h"

namespace kr {

// One entry of a RIN file: numbers are separated by blanks, tabs, commas and line ends. An
// entry that is not a whole number (text, "12abc", a lone sign) is kept with is_number false so
// the caller can say it was skipped; numbers beyond 32 bits saturate, so they fail the range
// test like any other RIN outside the database.
struct RinEntry {
  std::string text;
  bool is_number = false;
  int64_t value = 0;
  std::string refusal;  // why a name that is no RIN stands for no one; empty otherwise
};

std::vector<RinEntry> ReadRinEntries(std::FILE* file);

// Why an entry cannot be reported, or empty when it can: not a number, outside 1 to the
// individual count, or a deleted record. The record of a RIN in range is read into record.
std::string RinEntryProblem(const RinEntry& entry, const PafDatabase& database,
                            int32_t individual_count, IndividualRecord& record);

// Asks for the input file (default INPUT.RIN, always below the database's directory) and runs
// one report per RIN in it. Entries that are no RIN of the database, and deleted records, are
// passed over without a question, so an unattended batch never stops; a line for each is
// printed after the last report. False when the file does not exist.
bool ReportsFromFile(PafDatabase& database, RunSettings& settings, IndividualRecord& record,
                     ElementBuffer& element, SupportBlock& block);

// "Hit <Enter>" on row 24, a key, a cleared screen.
void ReportFinish();

}  // namespace kr
