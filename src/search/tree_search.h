#pragma once
// Finding the starting person of a GEDCOM tree held as written: the same form and dialogue as
// for a PAF database, but the fields take any script and texts longer than they are wide, names
// and places match letter case and accents aside, and dates by their value.
#include <cstdint>

#include "search/search_dialogue.h"
#include "tree/gedcom_tree.h"

namespace kr {

// The RIN (the person's place in the file, from 1) the user accepted, or -1 when the user gave
// up.
int32_t SearchTree(const GedcomTree& tree, const SearchColours& colours);

// The person's names, sex, dates as written and places into the form on the screen, each cut
// to its field, in the given colours.
void ShowTreePerson(const GedcomTree& tree, int32_t rin, int fg, int bg);

}  // namespace kr
