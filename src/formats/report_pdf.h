#pragma once
// A relatives report as the PDF of its printout: the report runs as it does for the printer,
// with the printer settings of settings, and the stream it sends is typeset page by page.
#include <cstdint>

#include "formats/printed_pdf.h"
#include "paf/paf_database.h"
#include "relations/report_driver.h"
#include "report/run_settings.h"

namespace kr {

// As ReportRelatives; Failed also when the PDF could not be made. The printer chosen before is
// chosen again after.
ReportOutcome ReportPdf(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset);

}  // namespace kr
