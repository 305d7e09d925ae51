#pragma once
// The ways two people are related as a Graphviz graph: persons as boxes with name, years and
// RIN, parent-to-child arrows along the lines, dashed lines for the marriages of the ways by
// marriage; the common ancestors shaded, A and B outlined in bold; the title says what B is to A.
#include <cstdint>
#include <string>

#include "family/family_tree.h"
#include "platform/outcome.h"
#include "kinship/relation_answer.h"

namespace kr {

std::string RelationDot(const RelationAnswer& answer, const FamilyTree& tree);
// "How B's name (RIN b) is related to A's name (RIN a): the relationships", in the tree's texts.
std::string RelationTitle(const RelationAnswer& answer, const FamilyTree& tree);

enum class PictureEnd : uint8_t { Drawn, NoDotProgram, NotStarted, DotFailed };
using PictureOutcome = Outcome<PictureEnd>;

// The graph drawn as SVG by Graphviz's dot program into svg; when it is not, why.
PictureOutcome DrawSvg(const std::string& dot, std::string& svg);

}  // namespace kr
