#pragma once
// A GEDCOM date value as the text the database's date field is encoded from:
// "[ABT|BEF|AFT] [[day] month] year".
#include <optional>
#include <string>
#include <string_view>

#include "gedcom/import_log.h"

namespace kr {

struct MappedDate {
  std::string text;                // empty when the date is dropped
  std::optional<ImportLoss> loss;  // what was not held exactly, if anything
  std::string why;                 // for a loss: what the date held that the field does not
};

MappedDate MapGedcomDate(std::string_view value);

}  // namespace kr
