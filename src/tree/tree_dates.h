#pragma once
// The value of a GEDCOM date as the tree keeps it beside its text: qualifier, calendar, day,
// month and year, and the year a range or period ends in.
#include <string_view>

#include "tree/gedcom_tree.h"

namespace kr {

// Everything but the text, which the caller places in its arena. A date in English words
// ("Tuesday, 9th November 1841") is the date it names. A value that reads as no date is
// Unreadable, a phrase is Phrase, each with the year it names if any ("WINTER 1850").
TreeDate ReadTreeDate(std::string_view value);

}  // namespace kr
