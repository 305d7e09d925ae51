#pragma once
// R on a person's line while paging through a report: how that person is related to the
// report's starting individual, the same three parts as kinrel --relation, paged the same way;
// Esc or Enter goes back to the report.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_database.h"
#include "report/run_settings.h"
#include "ui/report_viewer.h"

namespace kr {

inline constexpr std::string_view kRelationKeyHint = "R Relation";

// The RIN of a person line of the report ("   123.  John SMITH (1850-)"), or 0 for any other.
int32_t PersonLineRin(std::string_view line);

// The viewer's action for lines, the report of starting_rin. A line that is not a person's,
// or the starting individual's own, gets the bell.
ReportViewerAction RelationKey(const std::vector<std::string>& lines, PafDatabase& database,
                               RunSettings& settings, int32_t starting_rin);

}  // namespace kr
