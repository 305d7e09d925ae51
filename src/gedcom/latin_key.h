#pragma once
// The Latin letters of a UTF-8 text, for sorting it among others: Ó as O, Ł as L, Œ as OE, Greek
// and Cyrillic spelt out. ASCII is its own key.
#include <string>
#include <string_view>

namespace kr {

// Each character beyond ASCII as the ASCII letters of its Latin spelling; a character with
// none, or every one when the Unicode module cannot be loaded, as it is.
std::string LatinAsciiKey(std::string_view utf8);

}  // namespace kr
