#pragma once
// A relatives report as one self-contained HTML page, to send to family or open from a USB
// stick: the heading, a table of contents with the count of each section, every section with
// its people (RIN or identifier, name, years, code) and how the walk reached each of them, and
// the index of names linked to the entries. A search box filters the people as one types,
// letter case and accents aside; without scripts the page shows everything and loses nothing.
#include <cstdint>
#include <string>

#include "family/family_tree.h"
#include "formats/report_contents.h"
#include "paf/paf_database.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

// The page of contents, whose walk must be the latest one (it tells how people were reached).
std::string ReportHtmlPage(const ReportContents& contents, const FamilyTree& tree);

// The page for starting_rin, a person who is present; as the report's walk ended, with text
// left empty unless it ran.
ReportOutcome ReportHtml(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                         std::string& text);

}  // namespace kr
