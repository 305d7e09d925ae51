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

// A date written out in English words ("Tuesday, 9th November 1841", "November 9, 1841", "about
// March 1850") in GEDCOM's form ("9 NOV 1841", "ABT MAR 1850"); nothing for a value that is no
// such date or already is in that form. The value's own words decide whether it is a date.
std::optional<std::string> DateFromEnglishWords(std::string_view value);

// The first year a value that reads as no date names ("WINTER 1850", "(born in 1850)"): a
// number of three or four digits from 1 to 4095, brackets and punctuation around it aside; 0
// for none.
int YearOfDatePhrase(std::string_view value);

}  // namespace kr
