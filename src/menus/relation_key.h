#pragma once
// R on a person's line while paging through the reports: how that person is related to the
// starting individual of the report the line is in, the same three parts as kinrel --relation,
// paged the same way; Esc or Enter goes back to the report. A person's line is one of the
// listing or of the index of names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "report/report_output.h"
#include "report/run_settings.h"
#include "ui/report_viewer.h"

namespace kr {

inline constexpr std::string_view kRelationKeyHint = "R Relation";

// The viewer's action for the kept lines whose owners are given. A line that is not a
// person's, or the starting individual's own, gets the bell.
ReportViewerAction RelationKey(const std::vector<KeptLineOwner>& owners, PafDatabase& database,
                               RunSettings& settings);
// The same over a tree held as written, which outlives the action.
ReportViewerAction RelationKey(const std::vector<KeptLineOwner>& owners, const FamilyTree& tree,
                               RunSettings& settings);

}  // namespace kr
