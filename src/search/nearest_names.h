#pragma once
// What the search offers when a name typed into the form is not in the tree: the names of that
// field that come next to it in sorted order, and those a slip of a finger or two away from it
// (a letter left out, one too many, two turned round: "Warnre" for Warner, "Jonson" for Johnson).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// From texts (UTF-8, each once, in any order), letter case and accents aside: those closest to
// typed by edit distance first, the nearest first, then the neighbours of typed in sorted order.
std::vector<std::string> NearestNames(std::span<const std::string> texts, std::string_view typed);

// "Nearest names:" and as many whole names after it as the columns hold; empty for no names.
std::string NearestNamesRow(const std::vector<std::string>& names, int columns);

// The edit distance of two texts: letters put in, left out, changed or two neighbours turned
// round, each one step.
size_t EditDistance(std::u32string_view a, std::u32string_view b);

}  // namespace kr
