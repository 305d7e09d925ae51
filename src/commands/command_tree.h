#pragma once
// The family a command walks, with the run's counts taken from it: a GEDCOM file's tree as it
// is, or the PAF database by its own rules. It stays where it was made: the PAF form refers to
// the database it holds.
#include <optional>

#include "commands/command_line_mode.h"
#include "family/family_tree.h"
#include "family/paf_family.h"
#include "paf/paf_database.h"
#include "report/run_settings.h"

namespace kr {

class CommandTree {
 public:
  // Takes the source's database, and sets the counts of settings.
  CommandTree(CommandSource& source, RunSettings& settings);
  CommandTree(const CommandTree&) = delete;
  CommandTree& operator=(const CommandTree&) = delete;

  const FamilyTree& Tree() const { return *tree_; }
  // Open only when the tree is no GEDCOM file's.
  PafDatabase& Database() { return database_; }

 private:
  PafDatabase database_;
  std::optional<PafFamily> paf_tree_;
  const FamilyTree* tree_ = nullptr;
};

}  // namespace kr
