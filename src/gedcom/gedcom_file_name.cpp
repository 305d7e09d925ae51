#include "gedcom/gedcom_file_name.h"

#include "platform/pc_text.h"

namespace kr {

bool IsGedcomFileName(std::string_view name) {
  return name.size() >= 4 && SameIgnoringCase(name.substr(name.size() - 4), ".GED");
}

}  // namespace kr
