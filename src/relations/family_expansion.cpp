#include "relations/family_expansion.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "report/reached_from.h"

namespace kr {
namespace {

struct Expansion {
  std::string directory;
  const FamilyTree& tree;
  SeenFlags& seen_flags;
  // Kept from one person to the next: a report expands every person it lists. Each list has
  // one use, so that none is refilled while it is being gone through.
  std::vector<PartnerFamily> families;
  std::vector<PartnerFamily> later;
  std::vector<ChildFamily> child_families;
  std::vector<FamilyChild> children;
  // The individual whose family is being followed, for the note of whom each relative was
  // reached through.
  int32_t from = 0;
};

bool IsValidRin(const Expansion& expansion, int32_t rin) {
  return rin >= 1 && static_cast<size_t>(rin) < expansion.seen_flags.size();
}

void TakeRelative(Expansion& expansion, int32_t rin, WorkFileWriter& output,
                  Pedigree pedigree = Pedigree::Birth) {
  if (expansion.seen_flags[rin] != 0) return;
  WriteWorkFileLine(output, rin);
  expansion.seen_flags[rin] = SeenThrough(pedigree);
  NoteReachedFrom(rin, expansion.from);
}

void TakeChildren(Expansion& expansion, int32_t family, WorkFileWriter& output) {
  expansion.tree.Children(family, expansion.children);
  for (const FamilyChild& child : expansion.children) {
    if (IsValidRin(expansion, child.person)) {
      TakeRelative(expansion, child.person, output, child.pedigree);
    }
  }
}

// The spouse of each family, and its children when children_out is given. A family whose
// spouse is unknown still leads on to the next one, or every later spouse and child would
// vanish from the report.
void TakeFamilies(Expansion& expansion, const std::vector<PartnerFamily>& families,
                  WorkFileWriter& spouses_out, WorkFileWriter* children_out) {
  for (const PartnerFamily& family : families) {
    if (IsValidRin(expansion, family.partner)) {
      TakeRelative(expansion, family.partner, spouses_out);
    }
    if (children_out) TakeChildren(expansion, family.family, *children_out);
  }
}

void WalkOwnMarriages(Expansion& expansion, int32_t rin, WorkFileWriter& spouses_out,
                      WorkFileWriter* children_out) {
  expansion.tree.PartnerFamilies(rin, expansion.families);
  TakeFamilies(expansion, expansion.families, spouses_out, children_out);
}

void ExpandParentsIn(Expansion& expansion, int32_t family, WorkFileWriter& parents_out,
                     WorkFileWriter& step_out, WorkFileWriter& half_out, WorkFileWriter& full_out) {
  const std::array<int32_t, 2> partners = expansion.tree.Partners(family);
  for (int32_t parent : partners) {
    if (IsValidRin(expansion, parent)) TakeRelative(expansion, parent, parents_out);
  }
  // Brothers and sisters are reached through the parents' family, not through the child: from
  // the first parent known; step-parents and half-siblings from the parent whose later
  // marriage it is.
  const int32_t child = expansion.from;
  for (auto parent = partners.rbegin(); parent != partners.rend(); ++parent) {
    if (IsValidRin(expansion, *parent)) expansion.from = *parent;
  }
  TakeChildren(expansion, family, full_out);
  // A parent's later marriages bring the step-parents and the half-siblings.
  for (int place : {kFirstPartner, kSecondPartner}) {
    if (!IsValidRin(expansion, partners[static_cast<size_t>(place)])) continue;
    expansion.from = partners[static_cast<size_t>(place)];
    expansion.tree.LaterFamilies(family, place, expansion.later);
    TakeFamilies(expansion, expansion.later, step_out, &half_out);
  }
  expansion.from = child;
}

void ExpandParentsOf(Expansion& expansion, int32_t rin, WorkFileWriter& parents_out,
                     WorkFileWriter& step_out, WorkFileWriter& half_out, WorkFileWriter& full_out) {
  expansion.tree.ChildFamilies(rin, expansion.child_families);
  for (const ChildFamily& family : expansion.child_families) {
    ExpandParentsIn(expansion, family.family, parents_out, step_out, half_out, full_out);
  }
}

// Creates the outputs, runs expand_one for every RIN of the input and closes everything.
template <typename ExpandOne>
WorkFileEnd RunExpansion(std::string_view input, std::initializer_list<std::string_view> output_names,
                 const FamilyTree& tree, const RunSettings& settings, SeenFlags& seen_flags,
                 ExpandOne expand_one) {
  Expansion expansion{SettingText(settings.DatabaseDirectory), tree, seen_flags, {}, {}, {}, {}, 0};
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
    while (ReadWorkFileNumber(reader, rin)) {
      expansion.from = rin;
      expand_one(expansion, rin, outputs);
    }
  }
  for (WorkFileWriter& output : outputs) {
    if (CloseWorkFile(output) != WorkFileEnd::Done) failed = true;
  }
  if (failed) return WorkFileEnd::Failed;
  return WorkFileReadAsWritten(reader) ? WorkFileEnd::Done : WorkFileEnd::Changed;
}

}  // namespace

WorkFileEnd ExpandFamilies(std::string_view input, std::string_view spouses_out,
                           std::string_view children_out, const FamilyTree& tree,
                           const RunSettings& settings, SeenFlags& seen_flags) {
  return RunExpansion(input, {spouses_out, children_out}, tree, settings, seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        WalkOwnMarriages(expansion, rin, out[0], &out[1]);
                      });
}

WorkFileEnd ExpandSpouses(std::string_view input, std::string_view spouses_out,
                          const FamilyTree& tree, const RunSettings& settings,
                          SeenFlags& seen_flags) {
  return RunExpansion(input, {spouses_out}, tree, settings, seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        WalkOwnMarriages(expansion, rin, out[0], nullptr);
                      });
}

WorkFileEnd ExpandParents(std::string_view input, std::string_view parents_out,
                          std::string_view step_out, std::string_view half_out,
                          std::string_view full_out, const FamilyTree& tree,
                          const RunSettings& settings, SeenFlags& seen_flags) {
  return RunExpansion(input, {parents_out, step_out, half_out, full_out}, tree, settings,
                      seen_flags,
                      [](Expansion& expansion, int32_t rin, std::vector<WorkFileWriter>& out) {
                        ExpandParentsOf(expansion, rin, out[0], out[1], out[2], out[3]);
                      });
}

}  // namespace kr
