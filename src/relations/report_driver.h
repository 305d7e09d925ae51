#pragma once
// The whole relatives report for one starting individual: the heading, then down through
// spouses, children and their spouses and step-children generation by generation, then up
// through parents and step-parents, and at every ancestor generation sideways through the
// siblings or aunts and uncles (full, half, step, with their spouses) and down through the
// nieces and nephews or cousins; last the index of names. Everybody is listed once, in the
// first section the walk reaches him or her in.
//
// A key at a stop test, or Ctrl-C / SIGTERM, ends the report there without an index. Whatever
// way the report ends, no work file and no KR.IDX is left in the database directory.
//
// The work files and KR.IDX are kept in the database directory of settings, under a lock that
// keeps other reports out; where the directory cannot be written, and for a tree that is no
// PAF database, they are kept in memory, with the same names and contents.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "relations/vocabulary.h"
#include "report/index_of_names.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"
#include "support/support_block.h"

namespace kr {

// What the report came to (see ReportEnd): Made for a report that ran to its end, up to a stop,
// or to the message that the starting individual's record is deleted (then nothing is listed
// and there is no index); every problem was shown on the bottom row as it arose, and comes back
// whole for the caller to word. The database is reopened as the report starts, so that it
// reports the files as they are then.
ReportOutcome ReportRelatives(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                              ElementBuffer& element, SupportBlock& block);
// The same over any family tree.
ReportOutcome ReportRelatives(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                              ElementBuffer& element, SupportBlock& block);

// One section as the listing would receive it: its words, its people in listing order, and
// beside each how the family that brought them in holds them (Birth for all of a PAF tree).
// Returning false ends the walk there.
using SectionVisitor = std::function<bool(const SectionWords& words, const std::vector<int32_t>& rins,
                                          const std::vector<Pedigree>& pedigrees)>;

// The walk of ReportRelatives without any output: no heading, no lines, no index, no key read;
// every section the report would print goes to visit instead, and everybody in it counts as
// listed. The work files are made where the report's are, and removed as the report's are.
// Made (nothing is visited for a deleted starting individual), Failed when the work files
// cannot be written, RinOutOfRange or NotMade.
ReportOutcome WalkRelatives(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                            const SectionVisitor& visit);
ReportOutcome WalkRelatives(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                            const SectionVisitor& visit);

// The report's heading: "NAME (RIN)", and "Relatives of NAME (RIN)  MM-DD-YYYY" before it is
// centred.
std::string ReportHeadingName(const FamilyTree& tree, int32_t rin);
std::string ReportHeadingText(std::string_view heading_name);

}  // namespace kr
