#pragma once
// A GEDCOM file is told from a database directory by its name.
#include <string_view>

namespace kr {

// True for a name that ends in ".ged" in any letter case.
bool IsGedcomFileName(std::string_view name);

}  // namespace kr
