#pragma once
// The value of a GEDCOM date as the tree keeps it beside its text: qualifier, calendar, day,
// month and year, and the year a range or period ends in.
#include <string_view>

#include "tree/gedcom_tree.h"

namespace kr {

// Everything but the text, which the caller places in its arena. A value that reads as no date
// is Unreadable with no year; a phrase is Phrase with no year.
TreeDate ReadTreeDate(std::string_view value);

}  // namespace kr
