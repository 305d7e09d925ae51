#pragma once
// The sorted index of names at the end of every report, and the common end of every report.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "family/family_tree.h"
#include "report/run_settings.h"
#include "support/support_block.h"

namespace kr {

using ElementBuffer = std::array<char, 80>;

// Indexes the first running_total lines of KR.IDX. False, with the message shown and nothing
// of the index printed, when KR.IDX holds fewer lines (it was removed or cut short under the
// report), or, while a WorkFileLedger is kept, is not what the report wrote into it. When no array can be had or the sort fails, the message is shown, the report's files
// are closed and removed, and the program ends.
// The lines of a tree of UTF-8 texts are held whole, as long as they are, and sorted by the
// tree's IndexKey.
bool BuildIndexOfNames(std::string_view directory, int32_t running_total, RunSettings& settings,
                       ElementBuffer& element, SupportBlock& block,
                       const FamilyTree* tree = nullptr);
// Closes every report file, ejects the printer page and deletes KR.IDX and the work files.
void FinishReport(std::string_view directory, RunSettings& settings);

// A line of the index as the report orders and prints it, for the forms that build their own
// index: a PAF tree's line cut to 79 characters and compared with the blanks that pad it; a
// UTF-8 tree's line whole, compared by its Latin key, the line itself breaking ties.
struct IndexPlace {
  std::string order;    // compared byte by byte
  std::string printed;  // without padding
};
IndexPlace PlaceInIndex(const FamilyTree& tree, std::string line);

}  // namespace kr
