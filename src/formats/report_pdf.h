#pragma once
// A relatives report as the PDF of its printout: the report runs as it does for the printer,
// with the printer settings of settings, and the stream it sends is typeset page by page.
#include <cstdint>

#include "formats/printed_pdf.h"
#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "relations/report_driver.h"
#include "report/run_settings.h"

namespace kr {

// As ReportRelatives; Failed also when the PDF could not be made. The printer chosen before is
// chosen again after.
ReportOutcome ReportPdf(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset);
// The same of a tree held as written, its names in every script the installed fonts draw.
ReportOutcome ReportPdf(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset);

}  // namespace kr
