#pragma once
// The packed date field as GEDCOM date text: "[BEF|ABT|AFT] [[day] month] year".
#include <string>

#include "paf/records.h"

namespace kr {

struct GedcomDate {
  std::string text;  // empty: the field holds no date, and no DATE line is written
  // What the field holds that the text does not ("the day 12 without a month"); empty when the
  // text says all of it.
  std::string left_out;
};

GedcomDate GedcomDateOf(const DateField& date);

}  // namespace kr
