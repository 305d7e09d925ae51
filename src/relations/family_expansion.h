#pragma once
// Growing the family one step at a time: each expansion reads one work file of RINs, follows the
// marriage and child links of the family tree from every individual in it, and writes the
// relatives it finds to other work files. Nobody already flagged in seen_flags is written, and
// everybody written is flagged, so nobody is taken twice in one report.
//
// Work-file names are given without directory; the files live in the database directory of
// settings. The output files are created empty (replacing any of that name) and closed before
// the call returns. A reference is followed only when it names a person or family of the tree;
// anything else counts as none, and a chain that loops ends where it comes back (see
// family/family_tree.h).
//
// Each ends Failed when an output cannot be written, Changed when the input is missing, cannot be
// read or is not what the report wrote into it (see WorkFileLedger).
#include <string_view>

#include "family/family_tree.h"
#include "report/run_settings.h"
#include "report/seen_flags.h"
#include "report/work_files.h"

namespace kr {

// The spouses of every marriage of each individual, and the children of those marriages.
WorkFileEnd ExpandFamilies(std::string_view input, std::string_view spouses_out,
                           std::string_view children_out, const FamilyTree& tree,
                           const RunSettings& settings, SeenFlags& seen_flags);
WorkFileEnd ExpandSpouses(std::string_view input, std::string_view spouses_out,
                          const FamilyTree& tree, const RunSettings& settings,
                          SeenFlags& seen_flags);
// Each individual's parents; the parents' later spouses (step-parents) and the children of those
// later marriages (half-siblings); the other children of the parents' marriage (full siblings).
// A child of several families meets each, the birth family first.
WorkFileEnd ExpandParents(std::string_view input, std::string_view parents_out,
                          std::string_view step_out, std::string_view half_out,
                          std::string_view full_out, const FamilyTree& tree,
                          const RunSettings& settings, SeenFlags& seen_flags);

}  // namespace kr
