#pragma once
// A tree as readable text, one line a record with every field the model holds and the links by
// xref, for comparing two trees whatever their arenas' order and for reading in a failure.
#include <string>

#include "tree/gedcom_tree.h"

namespace kr::test {

std::string TreeText(const GedcomTree& tree);

}  // namespace kr::test
