#pragma once
// Editing one field of the search form.
#include <string>

#include "search/search_form_fields.h"

namespace kr {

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

}  // namespace kr
