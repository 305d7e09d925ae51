#pragma once
// Reports for a whole file of RINs, back to back, and the common close of every report begun
// from the starting-individual menu.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "paf/records.h"
#include "relations/rin_entries.h"
#include "report/index_of_names.h"
#include "report/run_settings.h"
#include "support/support_block.h"

namespace kr {

// Asks for the input file (default INPUT.RIN below the database's directory; a name from the
// root or on a drive is that file) and runs one report per RIN in it. Entries that are no RIN of the database, and deleted records, are
// passed over without a question, so an unattended batch never stops; a line for each is
// printed after the last report. False when the file does not exist.
bool ReportsFromFile(PafDatabase& database, RunSettings& settings, IndividualRecord& record,
                     ElementBuffer& element, SupportBlock& block);
// The same over a tree held as written; the file is looked for below the settings' database
// directory.
bool ReportsFromFile(const FamilyTree& tree, RunSettings& settings, ElementBuffer& element,
                     SupportBlock& block);

// "Hit <Enter>" on row 24, a key, a cleared screen; the bottom row names the keys unless a note
// about the report stands there. A paging key first pages through the reports' lines; with the
// database and settings, R on a person's line then shows how that person is related to the
// starting individual of that line's report.
void ReportFinish(PafDatabase* database = nullptr, RunSettings* settings = nullptr);
// The same for the reports of a tree held as written.
void ReportFinish(const FamilyTree& tree, RunSettings& settings);

}  // namespace kr
