#pragma once
// How the report's walk reached a listed person, told step by step in words taken from the
// families on the way: "Thomas", "his father" William ASHWORTH, "William's daughter" Anne
// ASHWORTH, "her daughter" Claire EVANS. Names are written as the tree writes its texts.
#include <cstdint>
#include <string>
#include <vector>

#include "family/family_tree.h"

namespace kr {

struct ReachStep {
  int32_t rin = 0;
  // How this person stands to the one before, with whose: "his father", "William's daughter";
  // for the starting individual, the first given name alone.
  std::string words;
  std::string name;  // the name as the report lists it
};

// The steps of the latest report's walk from its starting individual to rin; empty when the
// walk did not reach rin.
std::vector<ReachStep> ReachSteps(const FamilyTree& tree, int32_t rin);

// The last of those steps alone, with from set to the person before (the starting individual for
// a relative reached first); words empty, and from 0, for somebody the walk did not reach or
// the starting individual.
ReachStep LastReachStep(const FamilyTree& tree, int32_t rin, int32_t& from);

// What to is to from, as one word: father, mother, parent, son, daughter, child, husband, wife,
// spouse, brother, sister, sibling, half- and step- forms of these; "relative" when the families
// of the two hold no such link.
std::string LinkWord(const FamilyTree& tree, int32_t from, int32_t to);

}  // namespace kr
