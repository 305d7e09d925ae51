#pragma once
// The individual search form: drawing it and printing an individual
// into it so that the user can judge whether it is the person wanted.
#include <string>
#include <string_view>

#include "paf/paf_database.h"
#include "paf/records.h"
#include "search/search_form_fields.h"

namespace kr {

// Clears the screen in the current colours and prints the form on rows 1 to 21.
void DrawSearchForm();

// Prints the individual's names, sex, event years and places into the form on the screen, in
// the given colours, clearing nothing first.
void ShowIndividual(const PafDatabase& database, int fg, int bg, const IndividualRecord& record);

}  // namespace kr
