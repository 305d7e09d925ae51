#include "relations/family_expansion.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "paf/database_readers.h"

namespace kr {
namespace {

// The links one chain has passed through. Real chains are a handful of links long, so a short
// list is searched; a damaged chain long enough to make that slow moves to a hash set.
struct ChainVisits {
  std::vector<int32_t> links;
  std::unordered_set<int32_t> many;
};

constexpr size_t kShortChain = 32;

void StartChain(ChainVisits& visits) {
  visits.links.clear();
  visits.many.clear();
}

// False when the chain has been at link before: it loops, and ends here.
bool FirstVisit(ChainVisits& visits, int32_t link) {
  if (visits.many.empty()) {
    if (std::find(visits.links.begin(), visits.links.end(), link) != visits.links.end()) {
      return false;
    }
    if (visits.links.size() < kShortChain) {
      visits.links.push_back(link);
      return true;
    }
    visits.many.insert(visits.links.begin(), visits.links.end());
  }
  return visits.many.insert(link).second;
}

struct Expansion {
  std::string directory;
  const PafDatabase& database;
  const RunSettings& settings;
  IndividualRecord& record;
  SeenFlags& seen_flags;
  ChainVisits marriages;
  ChainVisits children;
  // The walk follows links alone; the shared record is left holding the last individual
  // looked at, as if each look had read the whole record into it.
  int32_t last_looked_at = 0;
};

IndividualLinks LookAt(Expansion& expansion, int32_t rin) {
  expansion.last_looked_at = rin;
  return ReadIndividualLinks(expansion.database, rin);
}

bool IsValidRin(const Expansion& expansion, int32_t rin) {
  return rin >= 1 && rin <= expansion.settings.IndividualCount &&
         static_cast<size_t>(rin) < expansion.seen_flags.size();
}

bool IsValidMarriage(const Expansion& expansion, int32_t marriage_number) {
  return marriage_number >= 1 && marriage_number <= expansion.settings.MarriageCount;
}

void TakeRelative(Expansion& expansion, int32_t rin, WorkFileWriter& output) {
  if (expansion.seen_flags[rin] != 0) return;
  WriteWorkFileLine(output, rin);
  expansion.seen_flags[rin] = 1;
}

void TakeChildren(Expansion& expansion, const MarriageRecord& marriage, WorkFileWriter& output) {
  StartChain(expansion.children);
  int32_t child = marriage.FirstChild;
  while (IsValidRin(expansion, child) && FirstVisit(expansion.children, child)) {
    const IndividualLinks links = LookAt(expansion, child);
    TakeRelative(expansion, child, output);
    child = links.NextSibling;
  }
}

// An individual's own marriages from the first: the spouse of each, and its children when
// children_out is given. A marriage whose spouse is unknown still leads on to the next one, or
// every later spouse and child would vanish from the report.
void WalkOwnMarriages(Expansion& expansion, int32_t rin, WorkFileWriter& spouses_out,
                      WorkFileWriter* children_out) {
  const IndividualLinks links = LookAt(expansion, rin);
  const bool is_man = links.Sex == 'M';
  int32_t marriage_number = links.FirstMarriage;
  StartChain(expansion.marriages);
  while (IsValidMarriage(expansion, marriage_number) &&
         FirstVisit(expansion.marriages, marriage_number)) {
    const MarriageRecord marriage = ReadMarriage(expansion.database, marriage_number);
    const int32_t spouse = is_man ? marriage.Wife : marriage.Husband;
    if (IsValidRin(expansion, spouse)) TakeRelative(expansion, spouse, spouses_out);
    marriage_number = is_man ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
    if (children_out) TakeChildren(expansion, marriage, *children_out);
  }
}

// A parent's marriages after the parents' marriage: the other spouses and their children. The
// parents' marriage counts as visited, so a chain leading back to it ends there.
void WalkLaterMarriages(Expansion& expansion, int32_t parents_marriage, int32_t marriage_number,
                        bool husband_side, WorkFileWriter& step_out, WorkFileWriter& half_out) {
  StartChain(expansion.marriages);
  FirstVisit(expansion.marriages, parents_marriage);
  while (IsValidMarriage(expansion, marriage_number) &&
         FirstVisit(expansion.marriages, marriage_number)) {
    const MarriageRecord marriage = ReadMarriage(expansion.database, marriage_number);
    const int32_t spouse = husband_side ? marriage.Wife : marriage.Husband;
    if (IsValidRin(expansion, spouse)) TakeRelative(expansion, spouse, step_out);
    marriage_number = husband_side ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
    TakeChildren(expansion, marriage, half_out);
  }
}

void ExpandParentsOf(Expansion& expansion, int32_t rin, WorkFileWriter& parents_out,
                     WorkFileWriter& step_out, WorkFileWriter& half_out, WorkFileWriter& full_out) {
  const int32_t parents_marriage = LookAt(expansion, rin).ParentsMarriage;
  if (!IsValidMarriage(expansion, parents_marriage)) return;
  const MarriageRecord marriage = ReadMarriage(expansion.database, parents_marriage);
  int32_t father_next = 0;
  int32_t mother_next = 0;
  if (IsValidRin(expansion, marriage.Husband)) {
    TakeRelative(expansion, marriage.Husband, parents_out);
    father_next = marriage.HusbandNextMarriage;
  }
  if (IsValidRin(expansion, marriage.Wife)) {
    TakeRelative(expansion, marriage.Wife, parents_out);
    mother_next = marriage.WifeNextMarriage;
  }
  TakeChildren(expansion, marriage, full_out);
  WalkLaterMarriages(expansion, parents_marriage, father_next, true, step_out, half_out);
  WalkLaterMarriages(expansion, parents_marriage, mother_next, false, step_out, half_out);
}

// Creates the outputs, runs expand_one for every RIN of the input and closes everything.
template <typename ExpandOne>
int RunExpansion(std::string_view input, std::initializer_list<std::string_view> output_names,
                 const PafDatabase& database, IndividualRecord& record,
                 const RunSettings& settings, SeenFlags& seen_flags, ExpandOne expand_one) {
  Expansion expansion{
      SettingText(settings.DatabaseDirectory), database, settings, record, seen_flags, {}, {}};
  std::vector<WorkFileWriter> outputs;
  outputs.reserve(output_names.size());
  for (std::string_view name : output_names) {
    outputs.push_back(CreateWorkFile(expansion.directory, name));
  }
  WorkFileReader reader = OpenWorkFile(expansion.directory, input);
  bool failed = false;
  for (const WorkFileWriter& output : outputs) failed = failed || output.failed;
  if (!failed) {
    int32_t rin = 0;
    while (ReadWorkFileNumber(reader, rin)) expand_one(expansion, rin, outputs);
  }
  for (WorkFileWriter& output : outputs) {
    if (CloseWorkFile(output) != 0) failed = true;
  }
  if (expansion.last_looked_at != 0) ReadIndividual(database, expansion.last_looked_at, record);
  if (failed) return kWorkFileFailed;
  return WorkFileReadAsWritten(reader) ? 0 : kWorkFileChanged;
}

}  // namespace

int ExpandFamilies(std::string_view input, std::string_view spouses_out,
                   std::string_view children_out, const PafDatabase& database,
                   IndividualRecord& record, const RunSettings& settings, SeenFlags& seen_flags) {
  return RunExpansion(input, {spouses_out, children_out}, database, record, settings, seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        WalkOwnMarriages(expansion, rin, out[0], &out[1]);
                      });
}

int ExpandSpouses(std::string_view input, std::string_view spouses_out,
                  const PafDatabase& database, IndividualRecord& record,
                  const RunSettings& settings, SeenFlags& seen_flags) {
  return RunExpansion(input, {spouses_out}, database, record, settings, seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        WalkOwnMarriages(expansion, rin, out[0], nullptr);
                      });
}

int ExpandParents(std::string_view input, std::string_view parents_out, std::string_view step_out,
                  std::string_view half_out, std::string_view full_out,
                  const PafDatabase& database, IndividualRecord& record,
                  const RunSettings& settings, SeenFlags& seen_flags) {
  return RunExpansion(input, {parents_out, step_out, half_out, full_out}, database, record,
                      settings, seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        ExpandParentsOf(expansion, rin, out[0], out[1], out[2], out[3]);
                      });
}

}  // namespace kr
