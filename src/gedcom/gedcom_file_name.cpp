#include "gedcom/gedcom_file_name.h"

#include <cctype>
#include <string>

namespace kr {

bool IsGedcomFileName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".ged";
}

}  // namespace kr
