#include "commands/command_tree.h"

#include <utility>

namespace kr {

CommandTree::CommandTree(CommandSource& source, RunSettings& settings)
    : database_(std::move(source.database)) {
  if (source.gedcom) {
    settings.IndividualCount = source.gedcom->PersonCount();
    settings.MarriageCount = source.gedcom->FamilyCount();
    tree_ = &*source.gedcom;
  } else {
    TakeRecordCounts(database_, settings);
    paf_tree_.emplace(PafTreeOf(database_, settings));
    tree_ = &*paf_tree_;
  }
}

}  // namespace kr
