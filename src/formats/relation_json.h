#pragma once
// The answer to "how is B related to A" as a JSON document with fixed keys (the README gives the
// schema): section and code of B in A's report, the ways by blood and the ways by marriage.
#include <string>

#include "family/family_tree.h"
#include "kinship/relation_answer.h"

namespace kr {

std::string RelationJson(const RelationAnswer& answer, const FamilyTree& tree);

}  // namespace kr
