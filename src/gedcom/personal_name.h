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

// The three parts as written, each trimmed of the blanks around it: a name without slashes is
// given names only; a slash left open runs the surname to the end.
struct NameValueParts {
  std::string_view given, surname, suffix;
};
NameValueParts SplitNameValue(std::string_view value);

NameParts SplitGedcomName(std::string_view value);
// The words of a text of given names, a "/" being part of a word (as in a GIVN line).
std::vector<std::string> NameWords(std::string_view text);

}  // namespace kr
