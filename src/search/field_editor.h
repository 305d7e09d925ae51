#pragma once
// Editing one field of the search form.
#include <string>

#include "search/search_form_fields.h"

namespace kr {

// What a field holds and how much of it is seen.
struct FieldRoom {
  int max_length;  // characters
  int width;       // columns on the screen; a longer text scrolls sideways, the cursor in sight
  // False: only what code page 437 has, as a PAF database's names hold; a character the set
  // lacks is taken as "?", as the PC keyboard gives it.
  bool any_character = false;
};

// Edits text (UTF-8) in place at the cursor, by characters, until an ending key; returns its exit
// code (FieldNext, FieldPrevious, FieldUp, FieldDown, FieldSearch, FieldQuit) with the trailing
// blanks of text removed. Keys beyond the field's own:
//   Delete       deletes the character at the cursor
//   Ctrl-Right   start of the next word
//   Ctrl-Left    start of the previous word
//   Ctrl-Y       empties the field
//   Ctrl-Q, Y    cuts the field at the cursor (any other key after Ctrl-Q is dropped)
int EditField(std::string& text, const FieldRoom& room);

}  // namespace kr
