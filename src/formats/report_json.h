#pragma once
// A relatives report as a JSON document, for scripts: the heading, every section as the report
// lists it (title, codes, count, persons in listing order) and the index of names in the
// report's order. Texts are UTF-8. The keys are fixed; the README gives the schema.
#include <cstdint>
#include <string>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

// The document for starting_rin, a RIN of a record that is not deleted, and what the report's
// walk came to; text is left empty when it did not run (the work files, the lock).
ReportOutcome ReportJson(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                         std::string& text);
ReportOutcome ReportJson(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                         std::string& text);

}  // namespace kr
