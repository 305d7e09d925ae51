#pragma once
// The starting individual of a command-line report as the user names it: a RIN, or the
// identifier a GEDCOM file gave the person, which the import keeps in IdText.
#include <cstdint>
#include <string_view>

#include "paf/paf_database.h"
#include "relations/rin_entries.h"

namespace kr {

// All digits is a RIN. Anything else, with or without its @ signs ("I0044", "@I0044@"), is
// looked up in the IdText of RINs 1 to individual_count; an identifier that no record or
// several records hold gives an entry whose refusal names it.
RinEntry ReportEntryOf(std::string_view given, const PafDatabase& database,
                       int32_t individual_count);

}  // namespace kr
