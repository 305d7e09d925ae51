#pragma once
// GEDCOM texts (UTF-8) as the database stores them: code page 437, one byte a character.
#include <string>
#include <string_view>

namespace kr {

struct Cp437Text {
  std::string text;
  bool transliterated = false;  // a letter the code page lacks was written in its letters
  bool replaced = false;        // a character with no equivalent became "?"
};

// Composed first, so that a letter and its combining mark become the one letter the code page
// may hold; line ends and other control characters become blanks.
Cp437Text ToCp437Text(std::string_view utf8);

}  // namespace kr
