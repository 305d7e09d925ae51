#pragma once
// The parts of a GEDCOM NAME value, "Given names /Surname/ Suffix".
#include <string>
#include <string_view>
#include <vector>

namespace kr {

struct NameParts {
  std::vector<std::string> given;  // one word each, in the order written
  std::string surname;             // between the slashes, trimmed
  std::string suffix;              // after the closing slash, trimmed
};

NameParts SplitGedcomName(std::string_view value);

}  // namespace kr
