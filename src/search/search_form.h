#pragma once
// The individual search form: drawing it, editing one of its fields, and printing an individual
// into it so that the user can judge whether it is the person wanted.
#include <string>
#include <string_view>

#include "paf/paf_database.h"
#include "paf/records.h"
#include "search/search_form_fields.h"

namespace kr {

// Clears the screen in the current colours and prints the form on rows 1 to 21.
void DrawSearchForm();

// Edits text in place at the cursor, at most max_length characters, until an ending key; returns
// its exit code (FieldNext, FieldPrevious, FieldUp, FieldDown, FieldSearch, FieldQuit) with the
// trailing blanks of text removed. Keys beyond the field's own:
//   Delete       deletes the character at the cursor
//   Ctrl-Right   start of the next word
//   Ctrl-Left    start of the previous word
//   Ctrl-Y       blanks the whole field
//   Ctrl-Q, Y    blanks the field from the cursor to its end (any other key after Ctrl-Q is
//                dropped)
int EditField(std::string& text, int max_length);

// Prints the individual's names, sex, event years and places into the form on the screen, in
// the given colours, clearing nothing first.
void ShowIndividual(const PafDatabase& database, int fg, int bg, const IndividualRecord& record);

}  // namespace kr
