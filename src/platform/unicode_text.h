#pragma once
// UTF-8 text as the screen shows it and the search compares it: characters decoded one at a
// time, the columns each takes on an 80-column screen, and the form that letter case and accents
// do not change.
#include <cstddef>
#include <string>
#include <string_view>

namespace kr {

struct DecodedCharacter {
  char32_t character;
  size_t length;  // bytes taken, at least 1
};

// The character that starts at byte at; an ill-formed byte is U+FFFD, one byte long, so that a
// damaged text still moves on.
DecodedCharacter DecodeUtf8At(std::string_view text, size_t at);
void AppendUtf8(std::string& out, char32_t character);
// No byte beyond ASCII: such a text needs no decoding, folding or capitals beyond ASCII's.
bool IsAscii(std::string_view text);
std::u32string Utf8ToCharacters(std::string_view text);
std::string CharactersToUtf8(std::u32string_view characters);

// 2 for the wide characters of East Asian scripts, 0 for a combining mark or another character
// that takes no place of its own, 1 for everything else.
int CharacterColumns(char32_t character);
// A mark that combines with the letter before it (an accent, a cedilla): Unicode's categories
// Mn, Mc and Me.
bool IsCombiningMark(char32_t character);
int TextColumns(std::string_view text);
int TextColumns(std::u32string_view characters);
// The bytes of the longest start of text that fits in columns, ending on a character boundary.
size_t FittingBytes(std::string_view text, int columns);

// Every letter as its capital (Unicode's simple mapping: ą as Ą, ó as Ó); letters of scripts
// without case, and ill-formed bytes, stay as they are.
std::string Utf8Capitals(std::string_view text);

// The text in code page 437, for the screen's kept lines and the printer: a letter the set
// lacks is written as its base letter where it has one (ą as a, Ő as O), anything else as "?".
std::string Utf8ToCp437Letters(std::string_view text);

// Case folded, with the marks of accented letters removed: "Dąbrowski" and "DABROWSKI" give the
// same key. ASCII text costs only the folding of its letters.
std::string SearchKey(std::string_view text);

}  // namespace kr
