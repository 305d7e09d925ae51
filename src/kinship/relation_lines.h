#pragma once
// The answer to "how is B related to A" as lines of text (in the tree's character set, as the
// report's), for the command line and for paging on the screen. Persons appear as in the
// report: the RIN right aligned in six places (or as many as the tree's largest RIN needs),
// ".  ", the name and the years.
#include <string>
#include <string_view>
#include <vector>

#include "kinship/relation_answer.h"

namespace kr {

std::vector<std::string> RelationLines(const RelationAnswer& answer, const FamilyTree& tree);

}  // namespace kr
