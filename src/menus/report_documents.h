#pragma once
// A report from the menus whose report file is named *.html or *.pdf: it shows on the screen as
// every report does, and its file is made as that page or that PDF instead of the report's
// text.
#include <cstdint>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "relations/report_driver.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

// As ReportRelatives; a report file that cannot be written is said on the note row.
ReportOutcome ReportIntoItsDocument(int32_t rin, PafDatabase& database, RunSettings& settings,
                                    ElementBuffer& element, SupportBlock& block);
// The same of a tree held as written.
ReportOutcome ReportIntoItsDocument(int32_t rin, const FamilyTree& tree, RunSettings& settings,
                                    ElementBuffer& element, SupportBlock& block);

}  // namespace kr
