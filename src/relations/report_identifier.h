#pragma once
// The starting individual of a command-line report as the user names it: a RIN, or the
// identifier a GEDCOM file gave the person, which the import keeps in IdText.
#include <cstdint>
#include <string_view>

#include "family/family_tree.h"
#include "relations/rin_entries.h"

namespace kr {

// All digits is a RIN. Anything else, with or without its @ signs ("I0044", "@I0044@"), is
// looked up in the identifiers of the tree's people (the IdText of a PAF record, the xref of a
// GEDCOM file, of any length); an identifier that nobody or several people hold gives an entry
// whose refusal names it.
RinEntry ReportEntryOf(std::string_view given, const FamilyTree& tree);

}  // namespace kr
